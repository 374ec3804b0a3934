#include "open_without_waiting.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// A file, or a pipe that a writer feeds, is read as far as it goes: its reads block again. A
// device (a terminal, a pseudo-terminal's master) might never give a byte, so its reads stay
// non-blocking and fail at once where they would wait. False when the mode cannot be set.
bool setReadMode(int fd, const struct stat& status) {
    if (!S_ISREG(status.st_mode) && !S_ISFIFO(status.st_mode)) {
        return true;
    }
    int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

} // namespace

int openWithoutWaiting(const char* path, int flags, struct stat& status) {
    int fd;
    do {
        // O_NOCTTY: a terminal opened here must not become the game's controlling terminal.
        fd = ::open(path, flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        return -1;
    }
    if (::fstat(fd, &status) != 0 || !setReadMode(fd, status)) {
        int cause = errno;
        ::close(fd);
        errno = cause;
        return -1;
    }
    return fd;
}
