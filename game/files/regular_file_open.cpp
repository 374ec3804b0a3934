#include "regular_file_open.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int openWithoutWaiting(const char* path) {
    int fd;
    do {
        fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

bool isRegularFile(int fd) {
    struct stat status;
    return ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
}

} // namespace

ReadOpening openRegularForReading(const char* path, int& fd) {
    fd = openWithoutWaiting(path);
    if (fd < 0) {
        // A socket refuses the open itself.
        return errno == ENXIO ? ReadOpening::NotRegular : ReadOpening::Missing;
    }
    if (!isRegularFile(fd)) {
        ::close(fd);
        fd = -1;
        return ReadOpening::NotRegular;
    }
    int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0) {
        ::close(fd);
        fd = -1;
        return ReadOpening::Missing;
    }
    return ReadOpening::Opened;
}
