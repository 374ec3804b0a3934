/*
 * Checks how the end-of-run save of "user.bin" treats a file already standing there. A symbolic
 * link is followed to the file it names, and the link itself is kept. Hard links, a huge sparse
 * file, another owner, a directory that takes no new file and tight modes all make the save write
 * into the existing file, keeping its inode, owner, group and mode. When such an in-place write
 * stops part way, the old bytes come back and the save error is shown. Each test also checks that
 * no stray file is left behind.
 */
#include "user_data_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

using file_faults::directoryListing;
using file_faults::ordinaryUser;
using file_faults::readBytes;
using file_faults::writeBytes;
using namespace user_data_fixture;

// stat follows links, so a link reports its target. A failing stat marks the test failed without
// stopping it and returns the zeroed status.
struct stat statusOf(const fs::path& path) {
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return status;
}

// Keeps the permission, set-id and sticky bits and drops the file-type bits, so 0100640 becomes
// 0640.
mode_t modeOf(const fs::path& path) {
    return statusOf(path).st_mode & 07777;
}

// Returns the link's own text, not resolved. With the error_code form, a failure gives an empty
// path instead of throwing, so the comparisons that follow fail.
std::string linkText(const fs::path& link) {
    std::error_code error;
    return fs::read_symlink(link, error).string();
}

// 255 bytes is the longest single name a directory entry takes on common Linux file systems, so
// the save must not build a longer name from it.
const std::string longName(255, 'n');

// "user.bin" as a symbolic link to the file that holds the scores. The links are made in
// order; each is a name in the scratch directory and the text it holds.
struct LinkedFile {
    const char* name;
    std::vector<std::pair<std::string, std::string>> links; // name, text; "@" is the scratch path
    std::string file;                                       // the file the scores are in
    // False leaves the link dangling, so the save has to create the file it names.
    bool exists;
};

// Lets gtest print a parameter by its case name instead of its raw bytes.
void PrintTo(const LinkedFile& linked, std::ostream* out) {
    *out << linked.name;
}

class UserDataLinkedFile : public UserDataFile, public ::testing::WithParamInterface<LinkedFile> {
protected:
    // A leading "@" becomes the scratch path, so "@/shared/scores.bin" turns absolute; other text
    // is returned as it is. The text must not be empty.
    std::string textOf(const std::string& text) const {
        return text.front() == '@' ? scratch.path() + text.substr(1) : text;
    }
};

TEST_P(UserDataLinkedFile, SavesIntoTheFileTheLinkNamesAndKeepsTheLink) {
    const LinkedFile& linked = GetParam();
    // Relative names here resolve against the current directory, the same scratch directory that
    // textOf puts in front of "@".
    fs::create_directories("shared");
    fs::create_directories("links");
    // The target gets 0640, which the save's own creation would not give it, so the mode check
    // shows the file was kept rather than replaced.
    if (linked.exists) {
        writeBytes(linked.file, fileOf(otherBestFirst()));
        ASSERT_EQ(chmod(linked.file.c_str(), 0640), 0);
    }
    for (const auto& [name, text] : linked.links) {
        ASSERT_EQ(symlink(textOf(text).c_str(), name.c_str()), 0) << name;
    }
    // Taken before the run, so a temporary file left in either directory shows as an extra name.
    std::set<std::string> sharedBefore = directoryListing("shared");
    std::set<std::string> linksBefore = directoryListing("links");

    table.emplace();
    // A dangling link reads as no file at all, which gives the defaults.
    std::vector<ScoreEntry> before = linked.exists ? otherBestFirst() : defaultsBestFirst();
    expectTable(before);
    table->insert(winner);
    EXPECT_EQ(endOfRun(), "");

    EXPECT_EQ(readBytes(linked.file), fileOf(withWinner(before)));
    // umask can only be read by setting it, so it is set to 0 and put straight back. A created
    // file gets 0666 less the mask, for example 0644 under 022.
    mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(modeOf(linked.file), linked.exists ? 0640 : 0666 & ~mask);
    // Each link must still be a link with unchanged text; putting a regular file in its place
    // would fail here.
    for (const auto& [name, text] : linked.links) {
        EXPECT_TRUE(fs::is_symlink(name)) << name;
        EXPECT_EQ(linkText(name), textOf(text)) << name;
    }
    // The only new name allowed in "shared" is the target itself; when it already existed, the
    // insert changes nothing.
    sharedBefore.insert(fs::path(linked.file).filename().string());
    EXPECT_EQ(directoryListing("shared"), sharedBefore);
    EXPECT_EQ(directoryListing("links"), linksBefore);
    EXPECT_EQ(directoryListing(), (std::set<std::string>{"links", "shared", "user.bin"}));
}

// In the chain case, "../shared/scores.bin" is resolved from "links", where that link lives, not
// from the scratch directory.
INSTANTIATE_TEST_SUITE_P(
    , UserDataLinkedFile,
    ::testing::Values(
        LinkedFile{"RelativeLink", {{"user.bin", "shared/scores.bin"}}, "shared/scores.bin", true},
        LinkedFile{
            "AbsoluteLink", {{"user.bin", "@/shared/scores.bin"}}, "shared/scores.bin", true},
        LinkedFile{"ChainOfTwoLinksEachRelativeToItsDirectory",
                   {{"links/scores.bin", "../shared/scores.bin"}, {"user.bin", "links/scores.bin"}},
                   "shared/scores.bin",
                   true},
        LinkedFile{"DanglingLinkNamesTheFileToCreate",
                   {{"user.bin", "shared/scores.bin"}},
                   "shared/scores.bin",
                   false},
        LinkedFile{
            "LinkToA255ByteName", {{"user.bin", "shared/" + longName}}, "shared/" + longName, true},
        LinkedFile{"DanglingLinkToA255ByteName",
                   {{"user.bin", "shared/" + longName}},
                   "shared/" + longName,
                   false}),
    [](const auto& info) { return std::string(info.param.name); });

// A link to itself can't be opened. The run keeps the defaults, shows the error and leaves the
// loop exactly as it was.
TEST_F(UserDataFile, LinkLoopShowsTheMessageAndStays) {
    ASSERT_EQ(symlink("user.bin", "user.bin"), 0);
    table.emplace();
    expectTable(defaultsBestFirst());
    EXPECT_EQ(endOfRun(), saveError);
    EXPECT_EQ(linkText("user.bin"), "user.bin");
    EXPECT_EQ(directoryListing(), std::set<std::string>{"user.bin"});
}

// Writing a new file and renaming it onto "user.bin" would part the two names. The same inode and
// a link count of 2 show the bytes went into the shared file.
TEST_F(UserDataFile, HardLinkedFileIsWrittenInPlaceSoBothNamesHoldTheScores) {
    writeBytes("scores.bin", fileOf(otherBestFirst()));
    ASSERT_EQ(link("scores.bin", "user.bin"), 0);
    ino_t inode = statusOf("user.bin").st_ino;
    table.emplace();
    table->insert(winner);
    EXPECT_EQ(endOfRun(), "");
    Bytes saved = fileOf(withWinner(otherBestFirst()));
    EXPECT_EQ(readBytes("user.bin"), saved);
    EXPECT_EQ(readBytes("scores.bin"), saved);
    EXPECT_EQ(statusOf("user.bin").st_ino, inode);
    EXPECT_EQ(statusOf("user.bin").st_nlink, 2u);
    EXPECT_EQ(directoryListing(), (std::set<std::string>{"scores.bin", "user.bin"}));
}

// A hard-linked "user.bin" of 6 GiB, sparse so that it takes no disk, saved in a child whose
// memory may grow by only 64 MiB: the save keeps only the bytes that it writes over.
TEST_F(UserDataFile, HugeHardLinkedFileIsSavedInPlaceWithinCappedMemory) {
    writeBytes("scores.bin", fileOf(otherBestFirst()));
    // 6ULL << 30 is 6 GiB. Extending with resize_file leaves a hole, so no disk blocks are used.
    fs::resize_file("scores.bin", 6ULL << 30);
    ASSERT_EQ(link("scores.bin", "user.bin"), 0);
    // The child's exit code comes back, or -1 when it did not end normally, as the message below
    // decodes.
    int shown = file_faults::runInChild([this] {
        // 64 << 20 is 64 MiB, far below the file's size, so reading or copying the whole file
        // would fail inside the child.
        if (!file_faults::capAddressSpace(64 << 20)) {
            return 2;
        }
        table.emplace();
        table->insert(winner);
        return endOfRun().empty() ? 0 : 1;
    });
    EXPECT_EQ(shown, 0) << "1: the save failed, 2: no cap, -1: the run did not end normally";
    // Checked first: if the save had not cut the file to 250 bytes, readBytes would try to read 6
    // GiB.
    ASSERT_EQ(fs::file_size("user.bin"), 250u); // before reading it back whole
    Bytes saved = fileOf(withWinner(otherBestFirst()));
    EXPECT_EQ(readBytes("user.bin"), saved);
    EXPECT_EQ(readBytes("scores.bin"), saved);
    EXPECT_EQ(directoryListing(), (std::set<std::string>{"scores.bin", "user.bin"}));
}

TEST_F(UserDataFile, FileOwnedByAnotherUserKeepsItsOwnerGroupAndMode) {
    // Handing the file to another user with chown needs root.
    if (geteuid() != 0) {
        GTEST_SKIP() << "only root may give a file to another user";
    }
    file_faults::OrdinaryUser nobody = ordinaryUser();
    writeBytes("user.bin", fileOf(otherBestFirst()));
    ASSERT_EQ(chown("user.bin", nobody.uid, nobody.gid), 0);
    ASSERT_EQ(chmod("user.bin", 0640), 0);
    table.emplace();
    table->insert(winner);
    EXPECT_EQ(endOfRun(), "");
    EXPECT_EQ(readBytes("user.bin"), fileOf(withWinner(otherBestFirst())));
    struct stat saved = statusOf("user.bin");
    EXPECT_EQ(saved.st_uid, nobody.uid);
    EXPECT_EQ(saved.st_gid, nobody.gid);
    EXPECT_EQ(saved.st_mode & 07777, 0640u);
    EXPECT_EQ(directoryListing(), std::set<std::string>{"user.bin"});
}

// The directory takes no new file, while "user.bin" itself stays writable: the immutable flag
// for root, the mode for another user.
bool lockDirectory(const fs::path& directory) {
    // Reports whether the directory could be made to refuse new names; callers skip with
    // rootReason when it could not.
    return file_faults::makeUnwritable(directory, 0555);
}

void unlockDirectory(const fs::path& directory) {
    // The immutable flag is cleared first because an immutable directory's mode can't be changed.
    // Then 0700 lets the scratch directory be emptied again.
    file_faults::setImmutable(directory, false);
    chmod(directory.c_str(), 0700);
}

TEST_F(UserDataFile, WritableFileInADirectoryThatTakesNoNewFileIsSavedInPlace) {
    writeBytes("user.bin", fileOf(otherBestFirst()));
    table.emplace();
    table->insert(winner);
    // Locked only after the table has been read and the score entered, so only the save meets the
    // locked directory. It is unlocked before skipping so the scratch directory can still be
    // cleaned.
    if (!lockDirectory(scratch.path())) {
        unlockDirectory(scratch.path());
        GTEST_SKIP() << file_faults::rootReason;
    }
    std::string message = endOfRun();
    // Unlocked straight after the run, before any check can stop the test.
    unlockDirectory(scratch.path());
    EXPECT_EQ(message, "");
    EXPECT_EQ(readBytes("user.bin"), fileOf(withWinner(otherBestFirst())));
    EXPECT_EQ(directoryListing(), std::set<std::string>{"user.bin"});
}

// Why a save goes into the old file itself, and the size of that file before it.
struct InPlaceFailure {
    const char* name;
    bool (*arrange)(const fs::path& directory);
    // How many leading bytes of the full 250-byte file "user.bin" holds before the run.
    size_t oldSize;
};

void PrintTo(const InPlaceFailure& failure, std::ostream* out) {
    *out << failure.name;
}

// A second name for "user.bin" forces the save into the file itself; the directory argument is
// unused.
bool addHardLink(const fs::path&) {
    return link("user.bin", "other.bin") == 0;
}

class UserDataInPlaceFailure : public UserDataFile,
                               public ::testing::WithParamInterface<InPlaceFailure> {};

// Files may not grow past 100 bytes, so the write into the old file stops there, as on a full
// disk; the bytes before the stop were already written over.
TEST_P(UserDataInPlaceFailure, GivesTheOldBytesBackAndShowsTheMessage) {
    Bytes full = fileOf(otherBestFirst());
    // old is a prefix of the full file: 50, 150 or 250 bytes.
    Bytes old(full.begin(), full.begin() + static_cast<long>(GetParam().oldSize));
    writeBytes("user.bin", old);
    std::set<std::string> names = directoryListing();
    table.emplace();
    table->insert(winner);
    bool arranged = GetParam().arrange(scratch.path());
    if (arranged) {
        // Listed again after arranging, because addHardLink adds "other.bin".
        names = directoryListing();
        // The limit is set only after the read, so only the save's write is stopped, after 100
        // bytes.
        file_faults::limitFileSize(100);
    }
    std::string message = arranged ? endOfRun() : "";
    // Both undo steps run in every case, and before the skip. Unlocking a directory that was never
    // locked does no harm.
    file_faults::liftFileSizeLimit();
    unlockDirectory(scratch.path());
    if (!arranged) {
        GTEST_SKIP() << file_faults::rootReason;
    }
    EXPECT_EQ(message, saveError);
    EXPECT_EQ(directoryListing(), names);
    // Every name, including the second hard link, must hold the old bytes again.
    for (const std::string& name : names) {
        EXPECT_EQ(readBytes(name), old) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    , UserDataInPlaceFailure,
    ::testing::Values(InPlaceFailure{"HardLinkFullFile", addHardLink, 250},
                      InPlaceFailure{"HardLinkShortFile", addHardLink, 50},
                      InPlaceFailure{"HardLinkLongerThanTheLimit", addHardLink, 150},
                      InPlaceFailure{"LockedDirectory", lockDirectory, 250},
                      InPlaceFailure{"LockedDirectoryShortFile", lockDirectory, 50}),
    [](const auto& info) { return std::string(info.param.name); });

// Permission cases, run by an ordinary user, for whom modes are binding as they are not for
// root: the file's mode, owner and group, the directory's mode, and whether the save is made.
enum class Owner { User, Root };

// mode, owner and group are what "user.bin" gets before the run and must still have after it.
// directoryMode is the scratch directory's mode during the run, and saved says whether the new
// table must reach the file.
struct Permissions {
    const char* name;
    mode_t mode;
    Owner owner;
    Owner group;
    mode_t directoryMode;
    bool saved;
};

void PrintTo(const Permissions& permissions, std::ostream* out) {
    *out << permissions.name;
}

class UserDataPermissions : public UserDataFile, public ::testing::WithParamInterface<Permissions> {
protected:
    // Puts the directory back to 0700 even when a case left it at 0500 or stopped at an ASSERT, so
    // it can be cleaned.
    ~UserDataPermissions() override { chmod(scratch.path().c_str(), 0700); }

    // A run as the ordinary user: reads the table, enters a score, saves at its end. The exit
    // code tells what it showed: 0 nothing, 1 the save error, 2 anything else.
    int runAsOrdinaryUser() {
        // The lambda runs as the ordinary user, and its return value comes back as the exit code.
        return file_faults::runAsOrdinaryUser([this] {
            table.emplace();
            table->insert(winner);
            std::string shown = endOfRun();
            return shown.empty() ? 0 : shown == saveError ? 1 : 2;
        });
    }
};

// Root maps to uid 0; a user maps to the ordinary test user's uid.
uid_t uidOf(Owner owner) {
    return owner == Owner::Root ? 0 : ordinaryUser().uid;
}

gid_t gidOf(Owner owner) {
    return owner == Owner::Root ? 0 : ordinaryUser().gid;
}

TEST_P(UserDataPermissions, KeepModeOwnerAndGroup) {
    const Permissions& p = GetParam();
    // A file owned by root, or by root's group, can only be set up by root.
    if ((p.owner == Owner::Root || p.group == Owner::Root) && geteuid() != 0) {
        GTEST_SKIP() << "only root may give a file to another user";
    }
    Bytes old = fileOf(otherBestFirst());
    writeBytes("user.bin", old);
    ASSERT_EQ(chown("user.bin", uidOf(p.owner), gidOf(p.group)), 0);
    ASSERT_EQ(chmod("user.bin", p.mode), 0);
    // The directory is given to the ordinary user, so its mode alone decides whether a new file
    // may be made there.
    ASSERT_EQ(chown(scratch.path().c_str(), ordinaryUser().uid, ordinaryUser().gid), 0);
    ASSERT_EQ(chmod(scratch.path().c_str(), p.directoryMode), 0);

    // Expects 0 when the save must succeed and 1, the save error, otherwise; 2 would mean some
    // other message.
    EXPECT_EQ(runAsOrdinaryUser(), p.saved ? 0 : 1);

    // Writable again so the checks can run. readBytesWhateverTheMode reads even the 0200 file.
    ASSERT_EQ(chmod(scratch.path().c_str(), 0700), 0);
    EXPECT_EQ(file_faults::readBytesWhateverTheMode("user.bin"),
              p.saved ? fileOf(withWinner(otherBestFirst())) : old);
    struct stat after = statusOf("user.bin");
    // Mode, owner and group are kept whether or not the save succeeded.
    EXPECT_EQ(after.st_mode & 07777, p.mode);
    EXPECT_EQ(after.st_uid, uidOf(p.owner));
    EXPECT_EQ(after.st_gid, gidOf(p.group));
    EXPECT_EQ(directoryListing(), std::set<std::string>{"user.bin"});
}

// The last three cases can't make a new file owned like the old one, or in a 0500 directory, so
// the save must write in place through the file's own write bits: owner bits for the root group,
// other bits for the root-owned 0666 file.
INSTANTIATE_TEST_SUITE_P(
    , UserDataPermissions,
    ::testing::Values(
        Permissions{"Mode0644Kept", 0644, Owner::User, Owner::User, 0700, true},
        Permissions{"Mode0660Kept", 0660, Owner::User, Owner::User, 0700, true},
        Permissions{"Mode0600Kept", 0600, Owner::User, Owner::User, 0700, true},
        Permissions{"ReadOnlyFileKeepsItsContents", 0444, Owner::User, Owner::User, 0700, false},
        Permissions{"WriteOnlyFileKeepsItsContents", 0200, Owner::User, Owner::User, 0700, false},
        Permissions{"DirectoryTakesNoNewFileSavedInPlace", 0644, Owner::User, Owner::User, 0500,
                    true},
        Permissions{"GroupTheUserIsNotInSavedInPlace", 0660, Owner::User, Owner::Root, 0700, true},
        Permissions{"FileOfAnotherUserSavedInPlace", 0666, Owner::Root, Owner::Root, 0700, true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
