#include "file_replacement.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class FileReplacementTest : public testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() /
                ("file_replacement_" + std::to_string(::getpid()) + "_" +
                 testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    std::string path(const char* name) const { return (m_dir / name).string(); }
    static void write(const std::string& file, const std::string& content) {
        std::ofstream(file, std::ios::binary) << content;
    }
    static std::string read(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::size_t entries() const {
        return std::distance(fs::directory_iterator(m_dir), fs::directory_iterator());
    }

    fs::path m_dir;
};

TEST_F(FileReplacementTest, CommitPutsTheNewContentInPlaceOfTheOld) {
    std::string target = path("maps.bin");
    write(target, "old");
    ::chmod(target.c_str(), 0640);
    {
        FileReplacement replacement(target);
        ASSERT_TRUE(replacement.isReady());
        EXPECT_EQ(fs::path(replacement.newPath()).parent_path(), m_dir);
        write(replacement.newPath(), "new content");
        EXPECT_EQ(read(target), "old");
        EXPECT_TRUE(replacement.commit());
    }
    EXPECT_EQ(read(target), "new content");
    EXPECT_EQ(fs::status(target).permissions(), fs::perms(0640));
    EXPECT_EQ(entries(), 1u);
}

TEST_F(FileReplacementTest, WithoutCommitTheOldFileStaysAndTheNewOneGoes) {
    std::string target = path("maps.bin");
    write(target, "old");
    {
        FileReplacement replacement(target);
        ASSERT_TRUE(replacement.isReady());
        write(replacement.newPath(), "half");
    }
    EXPECT_EQ(read(target), "old");
    EXPECT_EQ(entries(), 1u);
}

TEST_F(FileReplacementTest, CreatesATargetThatDoesNotExistYet) {
    std::string target = path("fresh.bin");
    FileReplacement replacement(target);
    ASSERT_TRUE(replacement.isReady());
    write(replacement.newPath(), "x");
    EXPECT_TRUE(replacement.commit());
    EXPECT_EQ(read(target), "x");
}

TEST_F(FileReplacementTest, IsNotReadyWhereNothingCanBeWritten) {
    for (std::string target :
         {path("missing/dir/maps.bin"), m_dir.string(), std::string("/proc/plinder_maps.bin")}) {
        FileReplacement replacement(target);
        EXPECT_FALSE(replacement.isReady()) << target;
    }
    EXPECT_EQ(entries(), 0u);
}

} // namespace
