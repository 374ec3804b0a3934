// The order in which a save reaches the disk, seen in the system calls that it makes: a new file
// is flushed before it takes the map file's name and the directory after that, so that a power
// loss leaves the old file or the new one whole; a file written in place is written over and
// flushed before it is cut to length (its bytes past the new end are not kept), and flushed
// again after that.
#include "../support/system_call_trace.h"
#include "file_test_support.h"
#include "map_file_transfer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

using system_call_trace::SystemCall;
using system_call_trace::Trace;

const char* const kCallsTraced =
    "openat,write,pwrite64,ftruncate,fsync,fdatasync,rename,renameat,renameat2";

bool isFlush(const SystemCall& call, const std::string& file) {
    return call.isOn("fsync", file) || call.isOn("fdatasync", file);
}

class MapFileSaveOrder : public testing::Test {
protected:
    // The directory as the kernel names it, which is how strace shows a descriptor's file.
    MapFileSaveOrder()
        : m_directory(fs::canonical(m_scratch.path(""))), m_file(m_directory / "maps.bin") {
        writeFile(m_file, patternedContent(200000));
    }

    Trace traceSave() const {
        return system_call_trace::traceSystemCalls(kCallsTraced, [this] {
            FileContent bytes(MapFileCodec::kFileSize, 0x5A);
            return MapFileTransfer::replaceWith(CString(m_file.wstring()),
                                                MapFileTransfer::ConstFileBytes(bytes))
                       ? 0
                       : 1;
        });
    }

    ScratchDirectory m_scratch;
    fs::path m_directory;
    fs::path m_file;
};

TEST_F(MapFileSaveOrder, FlushesTheNewFileBeforeItsRenameAndTheDirectoryAfterIt) {
    Trace trace = traceSave();
    if (!trace.unavailable.empty()) {
        GTEST_SKIP() << trace.unavailable;
    }
    ASSERT_EQ(trace.exitCode, 0);
    EXPECT_EQ(readFile(m_file), FileContent(MapFileCodec::kFileSize, 0x5A));

    std::optional<std::size_t> rename = trace.first([this](const SystemCall& call) {
        return call.name.starts_with("rename") && call.quoted().size() == 2 &&
               call.quoted()[1] == m_file.string();
    });
    ASSERT_TRUE(rename.has_value()) << "no rename onto " << m_file;
    std::string newFile = trace.calls[*rename].quoted()[0];
    std::optional<std::size_t> lastWrite =
        trace.last([&](const SystemCall& call) { return call.isOn("write", newFile); });
    std::optional<std::size_t> fileFlush = trace.first(
        [&](const SystemCall& call) { return isFlush(call, newFile); }, lastWrite.value_or(0));
    ASSERT_TRUE(lastWrite.has_value()) << "nothing written to " << newFile;
    ASSERT_TRUE(fileFlush.has_value()) << newFile << " is not flushed after its last write";
    EXPECT_LT(*fileFlush, *rename) << newFile << " is flushed only after its rename";

    std::optional<std::size_t> directoryFlush = trace.first(
        [this](const SystemCall& call) { return isFlush(call, m_directory.string()); }, *rename);
    EXPECT_TRUE(directoryFlush.has_value()) << m_directory << " is not flushed after the rename";
}

TEST_F(MapFileSaveOrder, WritesOverAFileInPlaceBeforeItCutsAndFlushesIt) {
    fs::create_hard_link(m_file, m_scratch.path("other.bin"));
    Trace trace = traceSave();
    if (!trace.unavailable.empty()) {
        GTEST_SKIP() << trace.unavailable;
    }
    ASSERT_EQ(trace.exitCode, 0);
    EXPECT_EQ(readFile(m_scratch.path("other.bin")), FileContent(MapFileCodec::kFileSize, 0x5A));
    std::string file = m_file.string();

    EXPECT_FALSE(trace.first([&](const SystemCall& call) {
        return call.name == "openat" && call.result.find(file) != std::string::npos &&
               call.arguments.find("O_TRUNC") != std::string::npos;
    })) << file
        << " is opened emptied";
    EXPECT_FALSE(
        trace.first([](const SystemCall& call) { return call.name.starts_with("rename"); }));
    std::optional<std::size_t> lastWrite =
        trace.last([&](const SystemCall& call) { return call.isOn("write", file); });
    std::optional<std::size_t> cut =
        trace.first([&](const SystemCall& call) { return call.isOn("ftruncate", file); },
                    lastWrite.value_or(0));
    ASSERT_TRUE(lastWrite.has_value()) << "nothing written to " << file;
    ASSERT_TRUE(cut.has_value()) << file << " is not cut to length after its last write";
    std::optional<std::size_t> writeFlush =
        trace.first([&](const SystemCall& call) { return isFlush(call, file); }, *lastWrite);
    ASSERT_TRUE(writeFlush.has_value()) << file << " is not flushed after its last write";
    EXPECT_LT(*writeFlush, *cut) << file << " is cut before its new bytes are flushed";
    EXPECT_EQ(trace.calls[*cut].arguments.substr(trace.calls[*cut].arguments.find(", ")),
              ", " + std::to_string(MapFileCodec::kFileSize));
    EXPECT_TRUE(trace.first([&](const SystemCall& call) { return isFlush(call, file); }, *cut))
        << file << " is not flushed after it is cut";
}

} // namespace
