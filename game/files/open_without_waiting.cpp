#include "open_without_waiting.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

int openWithoutWaiting(const char* path, int flags, struct stat& status) {
    int fd;
    do {
        // O_NOCTTY: a terminal opened here must not become the game's controlling terminal.
        fd = ::open(path, flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        return -1;
    }
    int fileFlags = ::fcntl(fd, F_GETFL);
    if (::fstat(fd, &status) != 0 || fileFlags < 0 ||
        ::fcntl(fd, F_SETFL, fileFlags & ~O_NONBLOCK) != 0) {
        int cause = errno;
        ::close(fd);
        errno = cause;
        return -1;
    }
    return fd;
}
