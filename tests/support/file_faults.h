#pragma once

// Ways to make a file operation fail that hold even for root, shared by the game's and the
// editor's tests: the immutable flag, which no one writes past, and a limit on the size of the
// files this process writes, which cuts a write short as a full disk does.

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace file_faults {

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

} // namespace file_faults
