/*
 * Tests FileReplacement, which prepares a path to write new content to and puts it in place of the
 * target on commit, and linkTarget, which follows symbolic links. Each test works in its own
 * temporary directory, whose entry count shows files left behind. Targets that are no regular file
 * are tried in a forked child, so a blocking open of a FIFO cannot hang the run. An inotify watch
 * proves such a node was never opened.
 */
#include "../support/file_faults.h"
#include "file_replacement.h"
#include "file_test_support.h"
#include "link_target.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The size of the content each case writes at most.
constexpr std::size_t kContentSize = 64;

// One directory per test and process, created before and removed after each test.
class FileReplacementTest : public testing::Test {
protected:
    void SetUp() override {
        // A parameterised test's name holds a slash; one directory a test, so TearDown takes it
        // all.
        std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');
        // The process id keeps concurrent runs of the same test apart.
        m_dir = fs::temp_directory_path() /
                ("file_replacement_" + std::to_string(::getpid()) + "_" + name);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    std::string path(const char* name) const { return (m_dir / name).string(); }
    static void write(const std::string& file, const std::string& content) {
        // The temporary stream is flushed and closed at the end of the statement, before anything
        // reads the file.
        std::ofstream(file, std::ios::binary) << content;
    }
    static std::string read(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // A temporary file left behind raises this count above the expected one.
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
        // The target's mode was set to 0640 first, so the permission check afterwards shows the
        // mode carried over.
        FileReplacement replacement(target, kContentSize);
        ASSERT_TRUE(replacement.isReady());
        EXPECT_EQ(fs::path(replacement.writePath()).parent_path(), m_dir);
        write(replacement.writePath(), "new content");
        EXPECT_EQ(read(target), "old");
        EXPECT_TRUE(replacement.commit());
    }
    EXPECT_EQ(read(target), "new content");
    EXPECT_EQ(fs::status(target).permissions(), fs::perms(0640));
    // A single entry means the written file took the target's place and nothing else remains.
    EXPECT_EQ(entries(), 1u);
}

TEST_F(FileReplacementTest, WithoutCommitTheOldFileStaysAndTheNewOneGoes) {
    std::string target = path("maps.bin");
    write(target, "old");
    {
        FileReplacement replacement(target, kContentSize);
        ASSERT_TRUE(replacement.isReady());
        write(replacement.writePath(), "half");
    }
    EXPECT_EQ(read(target), "old");
    // Dropping the replacement uncommitted removes the half-written file.
    EXPECT_EQ(entries(), 1u);
}

TEST_F(FileReplacementTest, CreatesATargetThatDoesNotExistYet) {
    std::string target = path("fresh.bin");
    FileReplacement replacement(target, kContentSize);
    ASSERT_TRUE(replacement.isReady());
    write(replacement.writePath(), "x");
    EXPECT_TRUE(replacement.commit());
    EXPECT_EQ(read(target), "x");
}

TEST_F(FileReplacementTest, IsNotReadyWhereNothingCanBeWritten) {
    // Three targets: one under a missing directory, a directory itself, and a path under /proc.
    for (std::string target :
         {path("missing/dir/maps.bin"), m_dir.string(), std::string("/proc/plinder_maps.bin")}) {
        FileReplacement replacement(target, kContentSize);
        EXPECT_FALSE(replacement.isReady()) << target;
    }
    // None of the failed attempts leaves a file behind.
    EXPECT_EQ(entries(), 0u);
}

TEST_F(FileReplacementTest, TheNewFileHasAShortNameOfItsOwn) {
    // A 255-character name is the longest Linux filesystems allow, so a suffix added to it would
    // not fit.
    std::string target = path(std::string(255, 'm').c_str());
    // Runs once with the target absent and once with it present.
    for (bool exists : {false, true}) {
        if (exists) {
            write(target, "old");
        }
        FileReplacement replacement(target, kContentSize);
        ASSERT_TRUE(replacement.isReady()) << exists;
        EXPECT_FALSE(replacement.writesInPlace());
        EXPECT_EQ(fs::path(replacement.writePath()).parent_path(), m_dir);
        EXPECT_LT(fs::path(replacement.writePath()).filename().string().size(), 20u);
    }
}

TEST_F(FileReplacementTest, AFileWithASecondNameIsWrittenInPlaceAndGetsItsBytesBack) {
    std::string target = path("maps.bin");
    write(target, "old bytes");
    // A hard link gives the target a second name, so the file is written in place rather than
    // replaced.
    fs::create_hard_link(target, path("other.bin"));
    {
        FileReplacement replacement(target, kContentSize);
        ASSERT_TRUE(replacement.isReady());
        EXPECT_TRUE(replacement.writesInPlace());
        EXPECT_EQ(replacement.writePath(), target);
        write(target, "the start of a longer new content");
    }
    // Without commit the original bytes return under both names, although longer content was
    // written over them.
    EXPECT_EQ(read(target), "old bytes");
    EXPECT_EQ(read(path("other.bin")), "old bytes");
    EXPECT_EQ(entries(), 2u);
}

TEST_F(FileReplacementTest, LinksThatGoRoundAreNoFileToWrite) {
    fs::create_symlink("b.bin", path("a.bin"));
    fs::create_symlink("a.bin", path("b.bin"));
    FileReplacement replacement(path("a.bin"), kContentSize);
    EXPECT_FALSE(replacement.isReady());
    // Not ready, yet no error code is reported for the loop.
    EXPECT_EQ(replacement.error(), 0);
    EXPECT_EQ(entries(), 2u);
}

// Told when a node is opened, which asking for its type or following a link to it is not.
class OpenWatch {
public:
    // IN_DONT_FOLLOW watches the node itself even where the path is a link.
    explicit OpenWatch(const std::string& path) : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        m_watching = ::inotify_add_watch(m_fd, path.c_str(), IN_OPEN | IN_DONT_FOLLOW) >= 0;
    }
    ~OpenWatch() { ::close(m_fd); }
    OpenWatch(const OpenWatch&) = delete;
    OpenWatch& operator=(const OpenWatch&) = delete;

    bool watching() const { return m_watching; }
    // The descriptor is non-blocking, so the read fails at once when no open event is queued and
    // returns more than zero only if one is.
    bool opened() const {
        inotify_event events[16];
        return ::read(m_fd, events, sizeof events) > 0;
    }

private:
    int m_fd;
    bool m_watching = false;
};

// A target that is no regular file, named directly or through a link. Opening a FIFO would
// wait for a reader, so each case runs in a child that is ended should it block.
class FileReplacementOfANode : public FileReplacementTest,
                               public testing::WithParamInterface<std::tuple<NodeKind, bool>> {};

TEST_P(FileReplacementOfANode, IsRefusedUnopenedAndLeftAsItIs) {
    auto [kind, throughLink] = GetParam();
    std::string node = path("node");
    if (!makeNode(kind, node)) {
        GTEST_SKIP() << "making a device node needs root";
    }
    // Either the node itself or a link named maps.bin that points to it.
    std::string picked = throughLink ? path("maps.bin") : node;
    if (throughLink) {
        fs::create_symlink("node", picked);
    }
    // Inode, mode and device numbers are recorded to show afterwards that the node is untouched.
    struct stat before {};
    ASSERT_EQ(::lstat(node.c_str(), &before), 0);
    OpenWatch watch(node);
    ASSERT_TRUE(watch.watching());

    // 254 marks unexpected readiness and is kept apart from the error codes.
    int outcome = file_faults::runInChild([&picked] {
        FileReplacement replacement(picked, kContentSize);
        return replacement.isReady() ? 254 : replacement.error();
    });

    // A directory is refused with EISDIR, every other kind with EACCES.
    EXPECT_EQ(outcome, kind == NodeKind::Directory ? EISDIR : EACCES);
    EXPECT_FALSE(watch.opened());
    struct stat after {};
    ASSERT_EQ(::lstat(node.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_rdev, before.st_rdev);
    // Only the node, plus the link where one was made.
    EXPECT_EQ(entries(), throughLink ? 2u : 1u);
}

// Indexes the names by the enum's value, so their order must match NodeKind's, giving names such
// as "LinkToFifo".
std::string nodeCaseName(const testing::TestParamInfo<std::tuple<NodeKind, bool>>& info) {
    static const char* const kinds[] = {"Directory", "Fifo", "Socket", "CharacterDevice"};
    auto [kind, throughLink] = info.param;
    return std::string(throughLink ? "LinkTo" : "") + kinds[static_cast<int>(kind)];
}

// Four kinds, each reached directly and through a link, make eight cases.
INSTANTIATE_TEST_SUITE_P(, FileReplacementOfANode,
                         testing::Combine(testing::Values(NodeKind::Directory, NodeKind::Fifo,
                                                          NodeKind::Socket,
                                                          NodeKind::CharacterDevice),
                                          testing::Bool()),
                         nodeCaseName);

class LinkTargetTest : public FileReplacementTest {};

// A relative link resolves against its own directory without normalising, giving
// "links/../store/real.bin". A dangling link yields its target, a path that is no link comes back
// unchanged, and so does a relative input.
TEST_F(LinkTargetTest, FollowsEveryLinkToTheFileItFinallyNames) {
    fs::create_directories(m_dir / "links");
    fs::create_directories(m_dir / "store");
    write(path("store/real.bin"), "x");
    fs::create_symlink("../store/real.bin", path("links/relative.bin"));
    fs::create_symlink(path("store/real.bin"), path("absolute.bin"));
    fs::create_symlink("links/relative.bin", path("chain.bin"));
    fs::create_symlink("store/new.bin", path("dangling.bin"));
    struct Case {
        std::string link;
        std::string target;
    } cases[] = {
        {path("store/real.bin"), path("store/real.bin")},
        {path("links/relative.bin"), path("links/../store/real.bin")},
        {path("absolute.bin"), path("store/real.bin")},
        {path("chain.bin"), path("links/../store/real.bin")},
        {path("dangling.bin"), path("store/new.bin")},
        {path("missing.bin"), path("missing.bin")},
        {"plain.bin", "plain.bin"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(linkTarget(c.link), c.target) << c.link;
    }
}

TEST_F(LinkTargetTest, LinksThatGoRoundNameNoFile) {
    fs::create_symlink("self.bin", path("self.bin"));
    // Cleared first so that ELOOP can only come from linkTarget.
    errno = 0;
    EXPECT_EQ(linkTarget(path("self.bin")), "");
    EXPECT_EQ(errno, ELOOP);
}

} // namespace
