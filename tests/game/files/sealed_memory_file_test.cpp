#include "file_handle.h"
#include "sealed_memory_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

// Whoever opens the file by its name reads the bytes it was made of, and can change none of them.
TEST(SealedMemoryFileTest, HoldsItsBytesForEveryReaderAndTakesNoChange) {
    const std::vector<uint8_t> bytes = {'A', 'L', 'L', '.', 0, 0, 0, 18};
    SealedMemoryFile file(bytes.data(), bytes.size());
    ASSERT_TRUE(file.isMade());
    for (int reader = 0; reader < 2; ++reader) {
        FileHandle opened(::open(file.path().c_str(), O_RDONLY));
        std::vector<uint8_t> read(bytes.size() + 1);
        ASSERT_TRUE(opened.isOpen());
        EXPECT_EQ(readUpTo(opened.fd, read.data(), read.size()), bytes.size());
        read.pop_back();
        EXPECT_EQ(read, bytes);
    }
    FileHandle writer(::open(file.path().c_str(), O_RDWR));
    ASSERT_TRUE(writer.isOpen());
    const uint8_t other = 'X';
    EXPECT_NE(::pwrite(writer.fd, &other, 1, 0), 1);
    EXPECT_NE(::ftruncate(writer.fd, 0), 0);
    EXPECT_NE(::pwrite(writer.fd, &other, 1, static_cast<off_t>(bytes.size())), 1);
}

} // namespace
