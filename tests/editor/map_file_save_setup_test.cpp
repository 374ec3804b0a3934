// Saving over map files that their users have set up in ordinary but less common ways: through
// symbolic links, with a second hard link, owned by someone else, in a directory that takes no
// new file, under a name of the longest length. The new bytes land in the file the user means,
// which keeps its links, owner, group and mode; a device, FIFO, socket or directory is refused
// and left as it is. Cases about permissions save as an ordinary user, for whom mode bits count,
// also when the suite runs as root.
#include "../support/file_faults.h"
#include "file_exception.h"
#include "file_test_support.h"
#include "map_file_transfer.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

using file_faults::OrdinaryUser;
using file_faults::ordinaryUser;

const FileContent kOldBytes = patternedContent(700);
const FileContent kNewBytes = FileContent(MapFileCodec::kFileSize, 0x5A);

// What the user picks, and the file that must end with the new bytes.
struct Arranged {
    fs::path picked;
    fs::path file;
};

enum class Saver { ThisProcess, OrdinaryUser };
enum class Way { NewFile, InPlace, Refused };

// What a save in a child process came to, as its exit code: saved, not opened (silent), or
// raised, with the cause of the file error.
constexpr int kSaved = 0;
constexpr int kNotOpened = 1;
constexpr int kRaised = 2;

int saveNewBytes(const fs::path& picked) {
    try {
        bool saved = MapFileTransfer::replaceWith(CString(picked.wstring()),
                                                  MapFileTransfer::ConstFileBytes(kNewBytes));
        return saved ? kSaved : kNotOpened;
    } catch (CFileException* error) {
        int cause = error->m_cause;
        error->Delete();
        return kRaised + cause;
    }
}

void own(const fs::path& path, uid_t uid, gid_t gid) {
    ASSERT_EQ(::lchown(path.c_str(), uid, gid), 0) << path;
}

void ownByOrdinaryUser(const fs::path& path) {
    OrdinaryUser user = ordinaryUser();
    own(path, user.uid, user.gid);
}

fs::path oldFile(const fs::path& path, mode_t mode) {
    writeFile(path, kOldBytes);
    ::chmod(path.c_str(), mode);
    return path;
}

fs::path directory(const ScratchDirectory& scratch, const char* name) {
    fs::path made = scratch.path(name);
    fs::create_directories(made);
    return made;
}

Arranged relativeLink(const ScratchDirectory& scratch) {
    fs::path file = oldFile(directory(scratch, "store") / "real.bin", 0640);
    fs::path link = directory(scratch, "links") / "maps.bin";
    fs::create_symlink("../store/real.bin", link);
    return {link, file};
}

Arranged absoluteLink(const ScratchDirectory& scratch) {
    fs::path file = oldFile(directory(scratch, "store") / "real.bin", 0640);
    fs::create_symlink(file, scratch.path("maps.bin"));
    return {scratch.path("maps.bin"), file};
}

// Each link relative to its own directory: the second one only resolves from "links".
Arranged chainOfTwoLinks(const ScratchDirectory& scratch) {
    fs::path file = oldFile(directory(scratch, "store") / "real.bin", 0640);
    fs::create_symlink("../store/real.bin", directory(scratch, "links") / "middle.bin");
    fs::create_symlink("links/middle.bin", scratch.path("maps.bin"));
    return {scratch.path("maps.bin"), file};
}

Arranged danglingLink(const ScratchDirectory& scratch) {
    fs::path file = directory(scratch, "store") / "new.bin";
    fs::create_symlink("store/new.bin", scratch.path("maps.bin"));
    return {scratch.path("maps.bin"), file};
}

Arranged hardLink(const ScratchDirectory& scratch) {
    fs::path file = oldFile(directory(scratch, "store") / "real.bin", 0640);
    fs::create_hard_link(file, scratch.path("maps.bin"));
    return {scratch.path("maps.bin"), file};
}

// Root saving a file of an ordinary user, as through sudo.
Arranged fileOfAnotherUser(const ScratchDirectory& scratch) {
    if (geteuid() != 0) {
        return {};
    }
    fs::path file = oldFile(scratch.path("maps.bin"), 0640);
    ownByOrdinaryUser(file);
    return {file, file};
}

// The same with the set-user and set-group bits, which a change of owner clears: the new file
// must be given its mode after its owner.
Arranged setIdFileOfAnotherUser(const ScratchDirectory& scratch) {
    Arranged arranged = fileOfAnotherUser(scratch);
    if (!arranged.file.empty()) {
        ::chmod(arranged.file.c_str(), 06750);
    }
    return arranged;
}

// A directory of the ordinary user that holds its map files.
fs::path ordinaryUsersDirectory(const ScratchDirectory& scratch) {
    fs::path made = directory(scratch, "own");
    ownByOrdinaryUser(made);
    return made;
}

fs::path ordinaryUsersFile(const ScratchDirectory& scratch, mode_t mode) {
    fs::path file = oldFile(ordinaryUsersDirectory(scratch) / "maps.bin", mode);
    ownByOrdinaryUser(file);
    return file;
}

template <mode_t mode> Arranged modeOfTheFile(const ScratchDirectory& scratch) {
    fs::path file = ordinaryUsersFile(scratch, mode);
    return {file, file};
}

// A file that everyone may write, owned by root, which the ordinary user cannot give a new file.
Arranged ownerThatCannotBeGiven(const ScratchDirectory& scratch) {
    if (geteuid() != 0) {
        return {};
    }
    fs::path file = oldFile(ordinaryUsersDirectory(scratch) / "maps.bin", 0666);
    return {file, file};
}

// The ordinary user's file in a directory where that user may not create files.
fs::path fileInALockedDirectory(const ScratchDirectory& scratch, mode_t mode) {
    fs::path locked = directory(scratch, "locked");
    fs::path file = oldFile(locked / "maps.bin", mode);
    ownByOrdinaryUser(file);
    if (geteuid() != 0) {
        ::chmod(locked.c_str(), 0555);
    }
    return file;
}

Arranged writableFileInALockedDirectory(const ScratchDirectory& scratch) {
    fs::path file = fileInALockedDirectory(scratch, 0644);
    return {file, file};
}

// Writing in place needs the previous bytes, which this file does not give.
Arranged writeOnlyFileInALockedDirectory(const ScratchDirectory& scratch) {
    fs::path file = fileInALockedDirectory(scratch, 0200);
    return {file, file};
}

Arranged readOnlyFile(const ScratchDirectory& scratch) {
    fs::path file = ordinaryUsersFile(scratch, 0444);
    return {file, file};
}

// A node that is no regular file, which no save may replace; none where this process may not
// make it.
template <NodeKind kind, bool throughLink> Arranged node(const ScratchDirectory& scratch) {
    fs::path made = scratch.path("node");
    if (!makeNode(kind, made)) {
        return {};
    }
    if (throughLink) {
        fs::create_symlink("node", scratch.path("maps.bin"));
    }
    return {throughLink ? scratch.path("maps.bin") : made, made};
}

Arranged longNewName(const ScratchDirectory& scratch) {
    fs::path file = scratch.path(std::string(251, 'n') + ".bin");
    return {file, file};
}

Arranged longExistingName(const ScratchDirectory& scratch) {
    fs::path file = oldFile(scratch.path(std::string(251, 'e') + ".bin"), 0640);
    return {file, file};
}

struct SaveSetUp {
    const char* name;
    Saver saver;
    // An empty pick when this machine offers no way to arrange the case.
    Arranged (*arrange)(const ScratchDirectory& scratch);
    Way way;
    int outcome;
};

void PrintTo(const SaveSetUp& setUp, std::ostream* out) {
    *out << setUp.name;
}

constexpr int kAccessDenied = kRaised + CFileException::accessDenied;

const SaveSetUp saveSetUps[] = {
    {"RelativeLink", Saver::ThisProcess, relativeLink, Way::NewFile, kSaved},
    {"AbsoluteLink", Saver::ThisProcess, absoluteLink, Way::NewFile, kSaved},
    {"ChainOfTwoLinks", Saver::ThisProcess, chainOfTwoLinks, Way::NewFile, kSaved},
    {"DanglingLink", Saver::ThisProcess, danglingLink, Way::NewFile, kSaved},
    {"HardLink", Saver::ThisProcess, hardLink, Way::InPlace, kSaved},
    {"FileOfAnotherUser", Saver::ThisProcess, fileOfAnotherUser, Way::NewFile, kSaved},
    {"SetIdFileOfAnotherUser", Saver::ThisProcess, setIdFileOfAnotherUser, Way::NewFile, kSaved},
    {"Mode0644", Saver::OrdinaryUser, modeOfTheFile<0644>, Way::NewFile, kSaved},
    {"Mode0660", Saver::OrdinaryUser, modeOfTheFile<0660>, Way::NewFile, kSaved},
    {"Mode0600", Saver::OrdinaryUser, modeOfTheFile<0600>, Way::NewFile, kSaved},
    {"OwnerThatCannotBeGiven", Saver::OrdinaryUser, ownerThatCannotBeGiven, Way::InPlace, kSaved},
    {"WritableFileInALockedDirectory", Saver::OrdinaryUser, writableFileInALockedDirectory,
     Way::InPlace, kSaved},
    {"WriteOnlyFileInALockedDirectory", Saver::OrdinaryUser, writeOnlyFileInALockedDirectory,
     Way::Refused, kAccessDenied},
    {"ReadOnlyFile", Saver::OrdinaryUser, readOnlyFile, Way::Refused, kNotOpened},
    {"LinkToACharacterDevice", Saver::ThisProcess, node<NodeKind::CharacterDevice, true>,
     Way::Refused, kAccessDenied},
    {"Fifo", Saver::ThisProcess, node<NodeKind::Fifo, false>, Way::Refused, kAccessDenied},
    {"LinkToAFifo", Saver::ThisProcess, node<NodeKind::Fifo, true>, Way::Refused, kAccessDenied},
    {"Socket", Saver::ThisProcess, node<NodeKind::Socket, false>, Way::Refused, kAccessDenied},
    {"LinkToADirectory", Saver::ThisProcess, node<NodeKind::Directory, true>, Way::Refused,
     kAccessDenied},
    {"LongNewName", Saver::ThisProcess, longNewName, Way::NewFile, kSaved},
    {"LongExistingName", Saver::ThisProcess, longExistingName, Way::NewFile, kSaved},
};

std::optional<struct stat> statusOf(const fs::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? std::optional(info) : std::nullopt;
}

std::optional<fs::path> linkContent(const fs::path& path) {
    std::error_code notALink;
    fs::path content = fs::read_symlink(path, notALink);
    return notALink ? std::nullopt : std::optional(content);
}

mode_t modeOfACreatedFile() {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

class MapFileSaveSetUp : public testing::TestWithParam<SaveSetUp> {
protected:
    // A directory that the case locked for an ordinary user who is not root.
    ~MapFileSaveSetUp() override {
        std::error_code ignored;
        fs::permissions(m_scratch.path("locked"), fs::perms::owner_all, fs::perm_options::add,
                        ignored);
    }

    // In a child process, which is ended should the save block (on a FIFO, say).
    int save(const fs::path& picked) const {
        auto work = [&picked] { return saveNewBytes(picked); };
        if (GetParam().saver == Saver::OrdinaryUser) {
            return file_faults::runAsOrdinaryUser(work);
        }
        return file_faults::runInChild(work);
    }
    uid_t saversUid() const {
        return GetParam().saver == Saver::OrdinaryUser ? ordinaryUser().uid : geteuid();
    }

    ScratchDirectory m_scratch;
};

TEST_P(MapFileSaveSetUp, LandsInTheFileMeantAndKeepsItsSetUp) {
    Arranged arranged = GetParam().arrange(m_scratch);
    if (arranged.picked.empty()) {
        GTEST_SKIP() << "giving a file to another user or making a device node needs root";
    }
    std::optional<struct stat> before = statusOf(arranged.file);
    std::optional<fs::path> link = linkContent(arranged.picked);
    std::set<std::string> listing = file_faults::directoryListing(arranged.file.parent_path());

    EXPECT_EQ(save(arranged.picked), GetParam().outcome);

    std::optional<struct stat> after = statusOf(arranged.file);
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(linkContent(arranged.picked), link);
    listing.insert(arranged.file.filename().string());
    EXPECT_EQ(file_faults::directoryListing(arranged.file.parent_path()), listing);
    if (GetParam().way == Way::Refused) {
        EXPECT_EQ(after->st_ino, before->st_ino);
        EXPECT_EQ(after->st_mode, before->st_mode);
        EXPECT_EQ(after->st_rdev, before->st_rdev);
        if (S_ISREG(before->st_mode)) {
            EXPECT_EQ(file_faults::readBytesWhateverTheMode(arranged.file), kOldBytes);
        }
        return;
    }
    EXPECT_EQ(readFile(arranged.picked), kNewBytes);
    EXPECT_EQ(readFile(arranged.file), kNewBytes);
    if (!before) {
        EXPECT_EQ(after->st_mode & 07777, modeOfACreatedFile());
        EXPECT_EQ(after->st_uid, saversUid());
        return;
    }
    EXPECT_EQ(after->st_ino == before->st_ino, GetParam().way == Way::InPlace);
    EXPECT_EQ(after->st_nlink, before->st_nlink);
    EXPECT_EQ(after->st_mode & 07777, before->st_mode & 07777);
    EXPECT_EQ(after->st_uid, before->st_uid);
    EXPECT_EQ(after->st_gid, before->st_gid);
}

INSTANTIATE_TEST_SUITE_P(, MapFileSaveSetUp, testing::ValuesIn(saveSetUps),
                         [](const auto& info) { return std::string(info.param.name); });

// An in-place write that fails part way, as on a full disk: the file and its second name get
// their previous bytes back, whatever their length, and the error names the file picked.
class MapFileInPlaceFailure : public testing::TestWithParam<std::size_t> {
protected:
    ScratchDirectory m_scratch;
};

TEST_P(MapFileInPlaceFailure, PutsThePreviousBytesBack) {
    FileContent old = patternedContent(GetParam());
    fs::path file = m_scratch.path("maps.bin");
    writeFile(file, old);
    fs::create_hard_link(file, m_scratch.path("other.bin"));
    std::optional<struct stat> before = statusOf(file);
    int outcome = 0;
    {
        FileSizeLimit limit(10000);
        outcome = saveNewBytes(file);
    }
    EXPECT_EQ(outcome, kRaised + CFileException::diskFull);
    EXPECT_EQ(readFile(file), old);
    EXPECT_EQ(readFile(m_scratch.path("other.bin")), old);
    EXPECT_EQ(statusOf(file)->st_ino, before->st_ino);
    EXPECT_EQ(m_scratch.entryCount(), 2u);
}

INSTANTIATE_TEST_SUITE_P(, MapFileInPlaceFailure, testing::Values(0, 700, 9999),
                         [](const auto& info) {
                             return std::to_string(info.param) + "PreviousBytes";
                         });

} // namespace
