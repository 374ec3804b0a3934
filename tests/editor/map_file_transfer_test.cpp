#include "archive_exception.h"
#include "file_exception.h"
#include "file_test_support.h"
#include "map_file_transfer.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class MapFileTransferTest : public testing::Test {
protected:
    CString path(const char* name) const { return CString(m_scratch.path(name).wstring()); }
    MapFileTransfer::FileBytes bytes() { return MapFileTransfer::FileBytes(m_bytes); }

    ScratchDirectory m_scratch;
    FileContent m_bytes = FileContent(MapFileCodec::kFileSize, 0xEE);
};

TEST_F(MapFileTransferTest, ReadsTheFirstBytesOfALongerFile) {
    FileContent content = patternedContent(MapFileCodec::kFileSize + 100);
    writeFile(m_scratch.path("long.bin"), content);
    ASSERT_TRUE(MapFileTransfer::readWhole(path("long.bin"), bytes()));
    EXPECT_EQ(m_bytes, FileContent(content.begin(), content.begin() + MapFileCodec::kFileSize));
}

TEST_F(MapFileTransferTest, AFileThatCannotBeOpenedIsNoError) {
    EXPECT_FALSE(MapFileTransfer::readWhole(path("missing.bin"), bytes()));
    EXPECT_FALSE(MapFileTransfer::readWhole(CString(m_scratch.path("").wstring()), bytes()));
    EXPECT_FALSE(MapFileTransfer::replaceWith(path("missing/dir/maps.bin"), bytes()));
    EXPECT_FALSE(MapFileTransfer::replaceWith(CString(L"/proc/plinder.bin"), bytes()));
    EXPECT_EQ(m_scratch.entryCount(), 0u);
}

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
    EXPECT_EQ(m_scratch.entryCount(), 1u);
}

} // namespace
