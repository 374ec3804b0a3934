#pragma once

// Ways to make a file operation fail that hold even for root, shared by the game's and the
// editor's tests: the immutable flag, which no one writes past, a file that refuses reading even
// to root, and a limit on the size of the files this process writes, which cuts a write short as
// a full disk does. With them the whole-file reads and writes that check what a fault left.

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <iterator>
#include <linux/fs.h>
#include <pwd.h>
#include <set>
#include <string>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace file_faults {

using Bytes = std::vector<std::uint8_t>;

// Replaces the file with exactly these bytes.
inline void writeBytes(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

inline Bytes readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Reads back a file of this process's user whatever its mode: one that refuses its owner reading
// (write-only, for anyone but root) is made readable for the read and then given its mode back.
inline Bytes readBytesWhateverTheMode(const std::filesystem::path& path) {
    struct stat status {};
    bool madeReadable = ::access(path.c_str(), R_OK) != 0 && ::stat(path.c_str(), &status) == 0 &&
                        ::chmod(path.c_str(), status.st_mode | S_IRUSR) == 0;
    Bytes bytes = readBytes(path);
    if (madeReadable) {
        ::chmod(path.c_str(), status.st_mode & 07777);
    }
    return bytes;
}

// The names in a directory, in an order that does not depend on the file system.
inline std::set<std::string> directoryListing(const std::filesystem::path& directory = ".") {
    std::set<std::string> names;
    for (const std::filesystem::directory_entry& entry :
         std::filesystem::directory_iterator(directory)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// A procfs file that only takes writes; its own permission check refuses reading even to root.
inline const char* const writeOnlyProcFile = "/proc/sys/vm/compact_memory";

inline bool opensForReading(const char* path) {
    int fd = ::open(path, O_RDONLY);
    if (fd < 0) {
        return false;
    }
    ::close(fd);
    return true;
}

// Sets or clears the immutable flag; false where the file system or the process's privileges
// do not allow it.
inline bool setImmutable(const std::filesystem::path& path, bool on) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0) {
        return false;
    }
    int flags = 0;
    bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

// Makes path unwritable for this process: the immutable flag, or for a non-root user the mode.
inline bool makeUnwritable(const std::filesystem::path& path, mode_t readOnlyMode) {
    return setImmutable(path, true) || (geteuid() != 0 && chmod(path.c_str(), readOnlyMode) == 0);
}

inline const char* const rootReason = "running as root on a file system without the immutable "
                                      "flag: nothing here stops root from writing";

// Files may not grow past maxBytes, so a write stops part way, as on a full disk; the signal
// that would end the process is ignored, so the write reports the failure instead.
inline bool limitFileSize(rlim_t maxBytes) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = maxBytes;
    return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

inline void liftFileSizeLimit() {
    rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
    getrlimit(RLIMIT_FSIZE, &unlimited);
    unlimited.rlim_cur = unlimited.rlim_max;
    setrlimit(RLIMIT_FSIZE, &unlimited);
    std::signal(SIGXFSZ, SIG_DFL);
}

inline void stopHere(int) {
    std::raise(SIGSTOP);
}

// Runs work in a child process whose files may not grow past maxBytes and returns the child's
// id: the write that passes the limit raises SIGXFSZ, whose handler stops the child there, so
// that the parent sees what that write left.
template <typename Work> pid_t startStoppedAtFileSizeLimit(rlim_t maxBytes, Work work) {
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid != 0) {
        return pid;
    }
    std::signal(SIGXFSZ, stopHere);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = maxBytes;
    setrlimit(RLIMIT_FSIZE, &limit);
    work();
    _exit(0);
}

// Caps this process's address space at what it holds now and headroom bytes more, so that an
// allocation past that fails; false where the cap cannot be set. What AddressSanitizer reserves
// at its start is held already, so the cap bounds its heap's new mappings as well.
inline bool capAddressSpace(rlim_t headroom) {
    std::ifstream statm("/proc/self/statm");
    rlim_t pages = 0;
    if (!(statm >> pages)) {
        return false;
    }
    rlimit limit{};
    getrlimit(RLIMIT_AS, &limit);
    limit.rlim_cur = pages * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + headroom;
    return setrlimit(RLIMIT_AS, &limit) == 0;
}

// The user that permission cases run as: nobody when this process is root, for whom mode bits
// stop nothing; otherwise this process's own user.
struct OrdinaryUser {
    uid_t uid;
    gid_t gid;
};

inline OrdinaryUser ordinaryUser() {
    if (geteuid() != 0) {
        return {geteuid(), getegid()};
    }
    const passwd* nobody = getpwnam("nobody");
    return nobody ? OrdinaryUser{nobody->pw_uid, nobody->pw_gid} : OrdinaryUser{65534, 65534};
}

// How long work in a child process may take: it is ended after that, so that work that blocks
// (opening a FIFO, say) fails its case instead of hanging the suite.
inline const unsigned childSeconds = 60;

// Ends this process by SIGALRM should the scope last longer than seconds, so that work in the
// test's own process that blocks fails the test instead of hanging the suite.
class ProcessTimeLimit {
public:
    explicit ProcessTimeLimit(unsigned seconds) { ::alarm(seconds); }
    ~ProcessTimeLimit() { ::alarm(0); }
    ProcessTimeLimit(const ProcessTimeLimit&) = delete;
    ProcessTimeLimit& operator=(const ProcessTimeLimit&) = delete;
};

// Runs work (returning an exit code below 255) in a child process and returns that code; -1
// when the child did not exit normally, was ended for its time or exited with 255.
template <typename Work> int runInChild(Work work) {
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        ::alarm(childSeconds);
        _exit(work());
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) == 255) {
        return -1;
    }
    return WEXITSTATUS(status);
}

// Runs work (returning an exit code) in a child process that has switched to ordinaryUser(),
// and returns that code; -1 when the child could not switch or did not exit normally. The
// files that work touches must be reachable by that user (chown them to ordinaryUser()).
template <typename Work> int runAsOrdinaryUser(Work work) {
    OrdinaryUser user = ordinaryUser();
    return runInChild([&user, &work] {
        bool switched = geteuid() != 0 || (setgroups(0, nullptr) == 0 && setgid(user.gid) == 0 &&
                                           setuid(user.uid) == 0);
        return switched ? work() : 255;
    });
}

} // namespace file_faults
