/*
 * Tests the score table UserData and its file "user.bin". The file is read whole, short, long, out
 * of order or with a name field lacking its nul, and saved best first as ten 25-byte records.
 * Failures include an unwritable file, a file size limit, a directory, fifo, socket or device in
 * its place, and a run killed mid-save; each keeps the old file and ends with saveError. Fixture
 * tests read with table.emplace() and save with endOfRun(), which returns the message shown.
 * DefaultTable covers ranking and inserts on a table with no file. entryAt(9) is first place and
 * entryAt(0) tenth.
 */
#include "user_data_fixture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

using file_faults::directoryListing;
using file_faults::makeUnwritable;
using file_faults::readBytes;
using file_faults::rootReason;
using file_faults::writeBytes;
using namespace user_data_fixture;

TEST_F(UserDataFile, NoFileGivesTheDefaultsAndSavesThemBestFirst) {
    table.emplace();
    // With no file, randomMode starts at 0.
    EXPECT_EQ(table->randomMode, 0);
    expectTable(defaultsBestFirst());
    EXPECT_EQ(endOfRun(), "");
    Bytes saved = readBytes("user.bin");
    // 250 bytes is ten 25-byte records. The first holds the best default, 2500, and the last the
    // lowest, 250.
    ASSERT_EQ(saved.size(), 250u);
    EXPECT_EQ(Bytes(saved.begin(), saved.begin() + 25), record("Krambolt", 2500));
    EXPECT_EQ(Bytes(saved.end() - 25, saved.end()), record("Krambolt", 250));
    EXPECT_EQ(directoryListing(), std::set<std::string>{"user.bin"});
}

TEST_F(UserDataFile, ReadOnlyFileGivesTheDefaultsAndStaysUnchanged) {
    Bytes old = fileOf(otherBestFirst());
    writeBytes("user.bin", old);
    // makeUnwritable fails where modes do not bind, as for root, and the test is then skipped.
    if (!makeUnwritable("user.bin", 0444)) {
        GTEST_SKIP() << rootReason;
    }
    table.emplace();
    expectTable(defaultsBestFirst());
    // Entering a score gives the save something to write; it must still fail and leave the file
    // untouched.
    table->insert({99999, "Winner"});
    EXPECT_EQ(endOfRun(), saveError);
    EXPECT_EQ(readBytes("user.bin"), old);
    EXPECT_EQ(directoryListing(), std::set<std::string>{"user.bin"});
}

TEST_F(UserDataFile, LongerFileIsReadForItsFirst250BytesAndRewrittenAs250) {
    Bytes old = fileOf(otherBestFirst());
    Bytes longer = old;
    // The 40 extra bytes are ignored on reading and dropped by the save.
    longer.insert(longer.end(), 40, 'x');
    writeBytes("user.bin", longer);
    table.emplace();
    expectTable(otherBestFirst());
    EXPECT_EQ(endOfRun(), "");
    EXPECT_EQ(readBytes("user.bin"), old);
}

TEST_F(UserDataFile, SixteenCharacterAndEmptyNamesSurviveAWriteAndARead) {
    table.emplace();
    table->insert({3000, "ABCDEFGHIJKLMNOP"});
    // 3000 takes first place and the empty name, 2750, second place, so its record starts at byte
    // 25. The 17 zero bytes there show a name takes 17 bytes: up to 16 characters and a nul.
    table->insert({2750, ""});
    EXPECT_EQ(endOfRun(), "");
    Bytes saved = readBytes("user.bin");
    ASSERT_EQ(saved.size(), 250u);
    EXPECT_EQ(Bytes(saved.begin() + 25, saved.begin() + 42), Bytes(17, 0));
    // Read back from the saved file.
    table.emplace();
    EXPECT_EQ(table->entryAt(9).name, "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(table->entryAt(8).name, "");
    EXPECT_EQ(table->entryAt(8).score, 2750u);
}

TEST_F(UserDataFile, RecordsNotBestFirstKeepFileOrderUntilAnInsert) {
    std::vector<ScoreEntry> worstFirst;
    for (uint64_t k = 1; k <= 10; ++k) {
        // Scores 100 to 1000, stored lowest first.
        worstFirst.push_back({100 * k, "r" + std::to_string(k)});
    }
    writeBytes("user.bin", fileOf(worstFirst));
    table.emplace();
    expectTable(worstFirst);
    // The lowest, 100, is dropped. 150 becomes the lowest entry, and the rest come out in order
    // 200 to 1000.
    table->insert({150, "new"});
    EXPECT_EQ(table->entries.size(), 10u);
    EXPECT_EQ(table->entryAt(0).name, "new");
    for (int i = 1; i < 10; ++i) {
        EXPECT_EQ(table->entryAt(i).score, 100u * (i + 1));
    }
}

TEST_F(UserDataFile, ShortFileKeepsWholeRecordsAndDefaultsTheRest) {
    Bytes full = fileOf(otherBestFirst());
    // size / 25 whole records are kept: 0 for sizes 0 and 24, 1 for 25, 4 for 100 and 9 for 249.
    // The save then writes all 250 bytes, with defaults filling the rest.
    for (size_t size : {0, 24, 25, 100, 249}) {
        SCOPED_TRACE(size);
        writeBytes("user.bin", Bytes(full.begin(), full.begin() + static_cast<long>(size)));
        table.emplace();
        std::vector<ScoreEntry> expected = defaultsBestFirst();
        std::copy_n(otherBestFirst().begin(), size / 25, expected.begin());
        expectTable(expected);
        EXPECT_EQ(endOfRun(), "");
        EXPECT_EQ(readBytes("user.bin"), fileOf(expected));
    }
}

TEST_F(UserDataFile, NameFieldWithoutNulIsCutToSixteenAndSavedWithItsNul) {
    std::vector<ScoreEntry> records = otherBestFirst();
    // 17 characters fill the name field with no nul. The read cuts the name to 16, and the first
    // record becomes entryAt(9).
    records[0].name = "ABCDEFGHIJKLMNOPQ";
    writeBytes("user.bin", fileOf(records));
    table.emplace();
    EXPECT_EQ(table->entryAt(9).name, "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(table->entryAt(9).score, records[0].score);
    EXPECT_EQ(table->entryAt(8).name, records[1].name);
    EXPECT_EQ(endOfRun(), "");
    // Byte 16 ends the first record's name field and is written back as the nul.
    EXPECT_EQ(readBytes("user.bin")[16], 0);
}

// A way to make the save of the table fail, set up once the table has been read.
struct SaveFailure {
    const char* name;
    bool (*arrange)(const fs::path& directory);
    // Undoes arrange, and is called whether or not arrange succeeded.
    void (*release)(const fs::path& directory);
};

void PrintTo(const SaveFailure& failure, std::ostream* out) {
    *out << failure.name;
}

void ignoreSizeLimit(const fs::path&) {
    file_faults::liftFileSizeLimit();
}

// Files may not grow past 100 bytes, so the write stops part way, as on a full disk.
bool limitFileSize(const fs::path&) {
    return file_faults::limitFileSize(100);
}

class UserDataSaveFailure : public UserDataFile,
                            public ::testing::WithParamInterface<SaveFailure> {};

TEST_P(UserDataSaveFailure, LeavesTheOldFileByteForByteAndShowsTheMessage) {
    Bytes old = fileOf(otherBestFirst());
    writeBytes("user.bin", old);
    table.emplace();
    table->insert({99999, "Winner"});
    // Arranged after the read and the insert, so only the save fails. It is released before
    // skipping so no limit outlives the test.
    if (!GetParam().arrange(scratch.path())) {
        GetParam().release(scratch.path());
        GTEST_SKIP() << rootReason;
    }
    std::string message = endOfRun();
    // Released before the checks so the process file size limit does not last past the run.
    GetParam().release(scratch.path());
    EXPECT_EQ(message, saveError);
    EXPECT_EQ(readBytes("user.bin"), old);
    // No temporary file may be left beside "user.bin".
    EXPECT_EQ(directoryListing(), std::set<std::string>{"user.bin"});
}

INSTANTIATE_TEST_SUITE_P(, UserDataSaveFailure,
                         ::testing::Values(SaveFailure{"WriteCutShort", limitFileSize,
                                                       ignoreSizeLimit}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UserDataFile, UserFileThatIsADirectoryGivesTheDefaultsAndTheMessage) {
    fs::create_directory("user.bin");
    table.emplace();
    expectTable(defaultsBestFirst());
    EXPECT_EQ(endOfRun(), saveError);
    // The run must not remove or replace the directory.
    EXPECT_TRUE(fs::is_directory("user.bin"));
}

// "user.bin" as what is no regular file: made by arrange, of the kind (as lstat sees it) that must
// still stand there after the run.
struct UserFileNode {
    const char* name;
    bool (*arrange)();
    // A file type, compared with lstat's st_mode & S_IFMT.
    mode_t kind;
};

void PrintTo(const UserFileNode& node, std::ostream* out) {
    *out << node.name;
}

bool fifoWithoutWriter() {
    // With no writer, a read-only open of the fifo would block.
    return ::mkfifo("user.bin", 0600) == 0;
}

bool linkToFifo() {
    // The link is what must remain, so its kind is S_IFLNK.
    return ::mkfifo("scores.fifo", 0600) == 0 && ::symlink("scores.fifo", "user.bin") == 0;
}

bool linkToNullDevice() {
    return ::symlink("/dev/null", "user.bin") == 0;
}

// A pseudo-terminal's master: its reads would wait for ever for the other side.
bool linkToTerminalMaster() {
    // /dev/ptmx opens a new master on each open.
    return ::symlink("/dev/ptmx", "user.bin") == 0;
}

// Bound by its relative name, which fits a socket's address whatever the scratch path.
bool socketFile() {
    // sun_path is a fixed-size array, so an absolute scratch path might not fit, while "user.bin"
    // always does.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, "user.bin");
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    bool bound =
        fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    // The socket's node stays in the directory after its descriptor is closed.
    return bound;
}

class UserDataNode : public UserDataFile, public ::testing::WithParamInterface<UserFileNode> {
protected:
    // Compares defaults[place - 1] with entryAt(10 - place), so place 1 checks entryAt(9).
    bool holdsTheDefaults() {
        std::vector<ScoreEntry> defaults = defaultsBestFirst();
        for (int place = 1; place <= 10; ++place) {
            const ScoreEntry& entry = table->entryAt(10 - place);
            if (entry.score != defaults[place - 1].score ||
                entry.name != defaults[place - 1].name) {
                return false;
            }
        }
        return true;
    }
};

// In a child, whose time limit turns a read or a save that waits into a failure: 0 when the run
// showed the defaults and ended with the message, 1 otherwise.
TEST_P(UserDataNode, GivesTheDefaultsAndTheMessageWithoutWaitingAndStays) {
    ASSERT_TRUE(GetParam().arrange());
    std::set<std::string> names = directoryListing();
    // Returns 0 only when both the defaults and the save error were seen; endOfRun is not called
    // when the defaults are missing.
    int shown = file_faults::runInChild([this] {
        table.emplace();
        bool defaults = holdsTheDefaults();
        return defaults && endOfRun() == saveError ? 0 : 1;
    });
    EXPECT_EQ(shown, 0) << "1: other scores or no message, -1: did not finish";
    struct stat status {};
    // lstat checks the name itself, not what a link points to.
    ASSERT_EQ(::lstat("user.bin", &status), 0);
    EXPECT_EQ(status.st_mode & S_IFMT, GetParam().kind);
    EXPECT_EQ(directoryListing(), names);
}

INSTANTIATE_TEST_SUITE_P(
    , UserDataNode,
    ::testing::Values(UserFileNode{"FifoWithoutWriter", fifoWithoutWriter, S_IFIFO},
                      UserFileNode{"LinkToFifoWithoutWriter", linkToFifo, S_IFLNK},
                      UserFileNode{"LinkToNullDevice", linkToNullDevice, S_IFLNK},
                      UserFileNode{"LinkToTerminalMaster", linkToTerminalMaster, S_IFLNK},
                      UserFileNode{"Socket", socketFile, S_IFSOCK}),
    [](const auto& info) { return std::string(info.param.name); });

// Where a save killed in the middle of its write is stopped: the bytes of the new file written.
class UserDataKilledMidSave : public UserDataFile, public ::testing::WithParamInterface<rlim_t> {};

// A run in a child that reads the table, enters a score and saves at its end, stopped inside
// its save.
pid_t startRunStoppedInsideItsSave(rlim_t bytesWritten) {
    // The file size limit stops the child after bytesWritten bytes of its save; the child's pid is
    // returned.
    return file_faults::startStoppedAtFileSizeLimit(bytesWritten, [] {
        UserData table;
        table.insert({99999, "Winner"});
    });
}

TEST_P(UserDataKilledMidSave, LeavesTheOldFileWhole) {
    Bytes old = fileOf(otherBestFirst());
    writeBytes("user.bin", old);
    pid_t run = startRunStoppedInsideItsSave(GetParam());
    ASSERT_GT(run, 0);
    int status = 0;
    // WUNTRACED makes waitpid report a child that stopped, not only one that ended.
    ASSERT_EQ(waitpid(run, &status, WUNTRACED), run);
    if (!WIFSTOPPED(status)) {
        ADD_FAILURE() << "the run was not stopped inside its save";
        // The child is killed and reaped so no process outlives the test.
        kill(run, SIGKILL);
        waitpid(run, &status, 0);
        return;
    }
    std::set<std::string> names = directoryListing();
    // Two names show the save writes a separate file while "user.bin" stays as it was.
    ASSERT_EQ(names.size(), 2u) << "user.bin and the new file being written";
    names.erase("user.bin");
    fs::path written = *names.begin();
    // The new file holds exactly the bytes written before the stop: 0, 100 or 249.
    EXPECT_EQ(fs::file_size(written), GetParam());

    // SIGKILL can't be caught, so the save gets no chance to clean up or finish.
    ASSERT_EQ(kill(run, SIGKILL), 0);
    ASSERT_EQ(waitpid(run, &status, 0), run);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    EXPECT_EQ(readBytes("user.bin"), old);
    // A fresh read must give the old scores, not a partial table.
    table.emplace();
    expectTable(otherBestFirst());
}

// No byte written, part of the table, and one byte short of the full 250.
INSTANTIATE_TEST_SUITE_P(, UserDataKilledMidSave, ::testing::Values(0, 100, 249),
                         [](const auto& info) {
                             return std::to_string(info.param) + "BytesWritten";
                         });

class DefaultTable : public ::testing::Test {
protected:
    // Declared before table, so it is built first and the table is read in the empty scratch
    // directory, which gives the defaults. It is destroyed after the table.
    test_maps::ScratchDir scratch;
    UserData table;
};

TEST_F(DefaultTable, RankOf) {
    struct Case {
        uint64_t score;
        int place;
    };
    // The defaults run from 2500 in first place to 250 in tenth. A score equal to an entry ranks
    // at that entry's place, so 250 is tenth and 2500 first. 249, below the lowest, gives -1.
    for (Case c : {Case{249, -1}, Case{250, 10}, Case{251, 10}, Case{500, 9}, Case{2499, 2},
                   Case{2500, 1}, Case{3000, 1}}) {
        EXPECT_EQ(table.rankOf({c.score, "x"}), c.place) << c.score;
    }
}

TEST_F(DefaultTable, InsertingTheBestScoreGoesAboveItsEqualAndDropsTheLowest) {
    // The new 2500 goes above the old one, which moves to second. The old lowest, 250, drops out,
    // leaving 500 as the lowest.
    table.insert({2500, "New"});
    ASSERT_EQ(table.entries.size(), 10u);
    EXPECT_EQ(table.entryAt(9).name, "New");
    EXPECT_EQ(table.entryAt(8).name, "Krambolt");
    EXPECT_EQ(table.entryAt(8).score, 2500u);
    EXPECT_EQ(table.entryAt(0).score, 500u);
}

TEST_F(DefaultTable, InsertingTheLowestScoreTakesPlaceTenAndDropsTheOldLowest) {
    // The new 250 goes above the old 250, which is the one dropped, so the new entry is tenth.
    table.insert({250, "New"});
    ASSERT_EQ(table.entries.size(), 10u);
    EXPECT_EQ(table.entryAt(0).name, "New");
    EXPECT_EQ(table.entryAt(0).score, 250u);
    EXPECT_EQ(table.entryAt(1).score, 500u);
    EXPECT_EQ(table.entryAt(9).score, 2500u);
}

TEST_F(DefaultTable, InsertingBelowTheLowestDropsTheNewEntry) {
    // Below the lowest, so the table is unchanged.
    table.insert({249, "New"});
    ASSERT_EQ(table.entries.size(), 10u);
    EXPECT_EQ(table.entryAt(0).name, "Krambolt");
    EXPECT_EQ(table.entryAt(0).score, 250u);
}

} // namespace
