/*
 * Runs the program named by KRAMBOLT_SAVE_USER_DATA on a scratch directory under a system-call
 * trace and checks the order of its steps. The writes to and a sync of a new file whose path holds
 * "/.krambolt-" must come before the rename that puts it at user.bin. A sync of the directory must
 * come after that rename. `stepsOf` scans the trace once, recording where each step happened. The
 * test runs once without and once with an existing user.bin, and it is skipped when
 * `straceMissing` reports something.
 */
#include "../support/file_faults.h"
#include "../support/traced_calls.h"
#include "test_maps.h"
#include "user_data_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

using traced_calls::Call;

// The list covers every write, sync and rename variant the checks below accept, plus openat and
// close.
const char* const tracedCalls = "openat,write,pwrite64,fsync,fdatasync,close,rename,renameat,"
                                "renameat2";

bool isWrite(const Call& call) {
    return call.name == "write" || call.name == "pwrite64";
}

bool isSync(const Call& call) {
    return call.name == "fsync" || call.name == "fdatasync";
}

bool onNewFile(const Call& call) {
    return call.descriptorPath().find("/.krambolt-") != std::string::npos;
}

bool putsNewFileInPlace(const Call& call) {
    // `rfind` with position 0 is a prefix test, so it matches rename, renameat and renameat2. Only
    // successful calls whose arguments name both the new file and user.bin count.
    return call.name.rfind("rename", 0) == 0 && call.result == 0 &&
           call.arguments.find("/.krambolt-") != std::string::npos &&
           call.arguments.find("user.bin") != std::string::npos;
}

// Where the steps of one save came in the trace; calls.size() for a step that never came.
struct SaveSteps {
    size_t lastWrite;
    size_t fileSync;
    size_t rename;
    size_t directorySync;
};

SaveSteps stepsOf(const std::vector<Call>& calls, const std::string& directory) {
    size_t none = calls.size();
    SaveSteps steps{none, none, none, none};
    for (size_t i = 0; i < calls.size(); ++i) {
        const Call& call = calls[i];
        // Until the rename, each write to the new file moves `lastWrite` and discards any earlier
        // sync. For example, a write at 3, a sync at 4, a write at 6 and a sync at 8 leave
        // `lastWrite` at 6 and `fileSync` at 8.
        if (steps.rename == none && isWrite(call) && onNewFile(call)) {
            steps.lastWrite = i;
            steps.fileSync = none; // a flush counts only after the last write
        } else if (steps.rename == none && isSync(call) && onNewFile(call)) {
            steps.fileSync = std::min(steps.fileSync, i);
        } else if (steps.rename == none && putsNewFileInPlace(call)) {
            steps.rename = i;
        } else if (steps.rename != none && isSync(call) && call.descriptorPath() == directory) {
            steps.directorySync = std::min(steps.directorySync, i);
        }
    }
    return steps;
}

struct SaveSetUp {
    const char* name;
    bool fileExists;
};

// The game's save of "user.bin", traced: the new file's bytes reach the disk before the rename
// puts it in place, and the directory with its new entry after the rename.
TEST(UserDataSyncTest, NewFileIsFlushedBeforeItsRenameAndTheDirectoryAfterIt) {
    std::string missing = traced_calls::straceMissing();
    if (!missing.empty()) {
        GTEST_SKIP() << missing;
    }
    for (SaveSetUp setUp :
         {SaveSetUp{"no user.bin yet", false}, SaveSetUp{"user.bin there", true}}) {
        SCOPED_TRACE(setUp.name);
        test_maps::ScratchDir scratch;
        // The canonical path is used so the directory compares equal to the descriptor paths in
        // the trace.
        std::string directory = fs::canonical(scratch.path()).string();
        if (setUp.fileExists) {
            file_faults::writeBytes(
                "user.bin", user_data_fixture::fileOf(user_data_fixture::defaultsBestFirst()));
        }
        // The log lies beside the scratch directory rather than in it, and it is removed once
        // read.
        std::string log = directory + ".strace";
        std::vector<Call> calls;
        ASSERT_EQ(
            traced_calls::trace({KRAMBOLT_SAVE_USER_DATA, directory}, tracedCalls, log, calls), 0);
        fs::remove(log);
        SaveSteps steps = stepsOf(calls, directory);
        // This assertion stops this set-up here, because the other steps are measured against the
        // rename.
        ASSERT_LT(steps.rename, calls.size()) << "the new file was not renamed to user.bin";
        // A step that never came equals `calls.size()`, which is never below a found rename, so a
        // missing step fails its comparison.
        EXPECT_LT(steps.lastWrite, steps.rename) << "the new file was not written";
        EXPECT_LT(steps.fileSync, steps.rename) << "the new file was not flushed before the rename";
        EXPECT_LT(steps.directorySync, calls.size())
            << "the directory was not flushed after the rename";
    }
}

} // namespace
