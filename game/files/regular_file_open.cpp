/*
 * Opens a name for reading without waiting, keeps the descriptor only when it is a regular file,
 * and sorts each failure into a missing file or something not regular.
 */
#include "regular_file_open.h"

#include "open_without_waiting.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

ReadOpening openRegularForReading(const char* path, int& fd) {
    struct stat status;
    fd = openWithoutWaiting(path, O_RDONLY, status);
    if (fd < 0) {
        // A socket refuses the open itself.
        return errno == ENXIO ? ReadOpening::NotRegular : ReadOpening::Missing;
    }
    // A FIFO, device or directory can open without error, so the descriptor is closed here and fd
    // is reset.
    if (!S_ISREG(status.st_mode)) {
        ::close(fd);
        fd = -1;
        return ReadOpening::NotRegular;
    }
    return ReadOpening::Opened;
}
