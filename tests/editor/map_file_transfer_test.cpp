/*
 * Tests the file side of map saving and loading. `readWhole` fills a buffer of exactly the map
 * file size and `replaceWith` writes one out. A file that cannot be opened yields false and no
 * exception, a short file raises an end-of-file archive error, and a write that runs out of space
 * raises a disk-full file error and leaves the old bytes. Errors are caught as raw pointers and
 * held in `unique_ptr`. The last test saves over a huge sparse file with a second hard link in a
 * child process with capped memory.
 */
#include "../support/file_faults.h"
#include "archive_exception.h"
#include "file_exception.h"
#include "file_test_support.h"
#include "map_file_transfer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

namespace fs = std::filesystem;

class MapFileTransferTest : public testing::Test {
protected:
    CString path(const char* name) const { return CString(m_scratch.path(name).wstring()); }
    // Buffer that `readWhole` fills; it views `m_bytes`, which the tests then inspect.
    MapFileTransfer::FileBytes bytes() { return MapFileTransfer::FileBytes(m_bytes); }

    ScratchDirectory m_scratch;
    // 0xEE marks bytes that no read has replaced.
    FileContent m_bytes = FileContent(MapFileCodec::kFileSize, 0xEE);
};

TEST_F(MapFileTransferTest, ReadsTheFirstBytesOfALongerFile) {
    FileContent content = patternedContent(MapFileCodec::kFileSize + 100);
    writeFile(m_scratch.path("long.bin"), content);
    ASSERT_TRUE(MapFileTransfer::readWhole(path("long.bin"), bytes()));
    EXPECT_EQ(m_bytes, FileContent(content.begin(), content.begin() + MapFileCodec::kFileSize));
}

// None of these leaves a file behind in the scratch directory: a missing file, the directory
// itself, a path under directories that do not exist, and a name in /proc.
TEST_F(MapFileTransferTest, AFileThatCannotBeOpenedIsNoError) {
    EXPECT_FALSE(MapFileTransfer::readWhole(path("missing.bin"), bytes()));
    EXPECT_FALSE(MapFileTransfer::readWhole(CString(m_scratch.path("").wstring()), bytes()));
    EXPECT_FALSE(MapFileTransfer::replaceWith(path("missing/dir/maps.bin"), bytes()));
    EXPECT_FALSE(MapFileTransfer::replaceWith(CString(L"/proc/plinder.bin"), bytes()));
    EXPECT_EQ(m_scratch.entryCount(), 0u);
}

// A 600-byte file is shorter than the map file, so the read runs past its end.
TEST_F(MapFileTransferTest, AShortFileRaisesTheEndOfFileErrorOfAnUnnamedFile) {
    writeFile(m_scratch.path("short.bin"), patternedContent(600));
    std::unique_ptr<CArchiveException> error;
    try {
        MapFileTransfer::readWhole(path("short.bin"), bytes());
    } catch (CArchiveException* raised) {
        error.reset(raised);
    }
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->m_cause, CArchiveException::endOfFile);
    EXPECT_EQ(error->GetErrorMessage(),
              L"An attempt was made to access an unnamed file past its end.");
}

TEST_F(MapFileTransferTest, ReplacesAnExistingFileWithTheWholeMapFile) {
    writeFile(m_scratch.path("maps.bin"), patternedContent(700));
    FileContent content = patternedContent(MapFileCodec::kFileSize);
    ASSERT_TRUE(
        MapFileTransfer::replaceWith(path("maps.bin"), MapFileTransfer::ConstFileBytes(content)));
    EXPECT_EQ(readFile(m_scratch.path("maps.bin")), content);
    EXPECT_EQ(m_scratch.entryCount(), 1u);
}

TEST_F(MapFileTransferTest, AWriteThatFailsPartWayKeepsTheOldFileAndNamesIt) {
    FileContent old = patternedContent(MapFileCodec::kFileSize);
    writeFile(m_scratch.path("maps.bin"), old);
    std::unique_ptr<CFileException> error;
    {
        // The size limit holds only inside this block, so it is lifted before the old file is read
        // back.
        FileSizeLimit limit(10000);
        try {
            MapFileTransfer::replaceWith(path("maps.bin"), bytes());
        } catch (CFileException* raised) {
            error.reset(raised);
        }
    }
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->m_cause, CFileException::diskFull);
    EXPECT_EQ(error->GetErrorMessage(),
              CString(L"Disk full while accessing ") + path("maps.bin") + L".");
    EXPECT_EQ(readFile(m_scratch.path("maps.bin")), old);
    // One entry left means no other file remains in the directory after the failure.
    EXPECT_EQ(m_scratch.entryCount(), 1u);
}

// A map file of 6 GiB with a second name, sparse so that it takes no disk, saved in a child
// whose memory may grow by only 64 MiB: the save keeps only the bytes that it writes over.
TEST_F(MapFileTransferTest, AHugeFileWithASecondNameIsSavedInPlaceWithinCappedMemory) {
    // The file is grown to 6 GiB without writing, and the hard link makes this an in-place save,
    // so memory stays far below the file's size only if the save does not hold the whole file.
    fs::path file = m_scratch.path("maps.bin");
    writeFile(file, patternedContent(1000));
    fs::resize_file(file, 6ULL << 30);
    fs::create_hard_link(file, m_scratch.path("other.bin"));
    FileContent content = patternedContent(MapFileCodec::kFileSize);
    int saved = file_faults::runInChild([&] {
        // Exit codes 1, 2 and 3 separate not saved, no cap available and a file error, as the
        // failure message below spells out.
        if (!file_faults::capAddressSpace(64 << 20)) {
            return 2;
        }
        try {
            return MapFileTransfer::replaceWith(path("maps.bin"),
                                                MapFileTransfer::ConstFileBytes(content))
                       ? 0
                       : 1;
        } catch (CFileException* raised) {
            std::unique_ptr<CFileException> error(raised);
            return 3;
        }
    });
    EXPECT_EQ(saved, 0) << "1: not saved, 2: no cap, 3: a file error, -1: no normal end";
    // Checking the size first keeps a failed cut from reading the whole 6 GiB back into memory.
    ASSERT_EQ(fs::file_size(file), MapFileCodec::kFileSize); // before reading it back whole
    EXPECT_EQ(readFile(file), content);
    EXPECT_EQ(readFile(m_scratch.path("other.bin")), content);
}

} // namespace
