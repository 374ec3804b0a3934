// The order in which the game's save of "user.bin" reaches the disk, seen in its system calls:
// the new file is flushed before it takes the name and the directory after that, so that a power
// loss leaves the old table or the new one whole; a file written in place is flushed before it
// is cut to length and again after.
#include "../../support/system_call_trace.h"
#include "test_maps.h"
#include "user_data_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

using system_call_trace::SystemCall;
using system_call_trace::Trace;
using user_data_fixture::Bytes;

const char* const callsTraced = "openat,write,pwrite64,fsync,fdatasync,rename,renameat,renameat2";

bool isFlush(const SystemCall& call, const std::string& file) {
    return call.isOn("fsync", file) || call.isOn("fdatasync", file);
}

bool isWrite(const SystemCall& call, const std::string& file) {
    return call.isOn("write", file) || call.isOn("pwrite64", file);
}

// A run of the table from its start to its end, which saves it, in the current directory.
Trace traceRun() {
    return system_call_trace::traceSystemCalls(callsTraced, [] {
        UserData table;
        table.insert(user_data_fixture::winner);
        return 0;
    });
}

struct SaveSetUp {
    const char* name;
    bool fileExists;
};

TEST(UserDataSyncTest, NewFileIsFlushedBeforeItsRenameAndTheDirectoryAfterIt) {
    for (SaveSetUp setUp :
         {SaveSetUp{"no user.bin yet", false}, SaveSetUp{"user.bin there", true}}) {
        SCOPED_TRACE(setUp.name);
        test_maps::ScratchDir scratch;
        // The directory as the kernel names it, which is how strace shows a descriptor's file.
        std::string directory = fs::canonical(scratch.path()).string();
        if (setUp.fileExists) {
            file_faults::writeBytes(
                "user.bin", user_data_fixture::fileOf(user_data_fixture::defaultsBestFirst()));
        }
        Trace trace = traceRun();
        if (!trace.unavailable.empty()) {
            GTEST_SKIP() << trace.unavailable;
        }
        ASSERT_EQ(trace.exitCode, 0);

        std::optional<size_t> rename = trace.first([](const SystemCall& call) {
            return call.name.starts_with("rename") && call.result == "0" &&
                   call.quoted().size() == 2 && fs::path(call.quoted()[1]).filename() == "user.bin";
        });
        ASSERT_TRUE(rename.has_value()) << "no rename onto user.bin";
        std::string newFile =
            directory + "/" + fs::path(trace.calls[*rename].quoted()[0]).filename().string();
        std::optional<size_t> lastWrite =
            trace.last([&](const SystemCall& call) { return isWrite(call, newFile); });
        ASSERT_TRUE(lastWrite.has_value()) << "nothing written to " << newFile;
        std::optional<size_t> fileFlush =
            trace.first([&](const SystemCall& call) { return isFlush(call, newFile); }, *lastWrite);
        ASSERT_TRUE(fileFlush.has_value()) << newFile << " is not flushed after its last write";
        EXPECT_LT(*fileFlush, *rename) << newFile << " is flushed only after its rename";

        std::optional<size_t> directoryFlush =
            trace.first([&](const SystemCall& call) { return isFlush(call, directory); }, *rename);
        EXPECT_TRUE(directoryFlush.has_value()) << directory << " is not flushed after the rename";
    }
}

// A second name makes the save write over the old file. Its bytes past the new end are not
// kept, so the new bytes reach the disk before the cut, and the cut after it.
TEST(UserDataSyncTest, FileWrittenInPlaceIsFlushedBeforeItsCutAndAfterIt) {
    test_maps::ScratchDir scratch;
    std::string file = fs::canonical(scratch.path()).string() + "/user.bin";
    Bytes longer = user_data_fixture::fileOf(user_data_fixture::defaultsBestFirst());
    longer.resize(4096, 0x5A);
    file_faults::writeBytes("user.bin", longer);
    ASSERT_EQ(::link("user.bin", "other.bin"), 0);
    Trace trace = system_call_trace::traceSystemCalls(callsTraced + std::string(",ftruncate"), [] {
        UserData table;
        table.insert(user_data_fixture::winner);
        return 0;
    });
    if (!trace.unavailable.empty()) {
        GTEST_SKIP() << trace.unavailable;
    }
    ASSERT_EQ(trace.exitCode, 0);
    EXPECT_EQ(fs::file_size("other.bin"), 250u);

    std::optional<size_t> lastWrite =
        trace.last([&](const SystemCall& call) { return isWrite(call, file); });
    ASSERT_TRUE(lastWrite.has_value()) << "nothing written to " << file;
    std::optional<size_t> cut = trace.first(
        [&](const SystemCall& call) { return call.isOn("ftruncate", file); }, *lastWrite);
    ASSERT_TRUE(cut.has_value()) << file << " is not cut after its last write";
    std::optional<size_t> writeFlush =
        trace.first([&](const SystemCall& call) { return isFlush(call, file); }, *lastWrite);
    ASSERT_TRUE(writeFlush.has_value()) << file << " is not flushed after its last write";
    EXPECT_LT(*writeFlush, *cut) << file << " is cut before its new bytes are flushed";
    std::optional<size_t> cutFlush =
        trace.first([&](const SystemCall& call) { return isFlush(call, file); }, *cut);
    EXPECT_TRUE(cutFlush.has_value()) << file << " is not flushed after its cut";
}

} // namespace
