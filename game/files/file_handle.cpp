/*
 * Closes descriptors and reads or writes a file from its start with pread and pwrite, which leave
 * the descriptor's offset unmoved, retrying calls cut short by a signal.
 */
#include "file_handle.h"

#include <cerrno>
#include <unistd.h>

bool FileHandle::close() {
    if (fd < 0) {
        return true;
    }
    int result = ::close(fd);
    // Marked closed even when close fails, so the destructor never closes the number again.
    fd = -1;
    return result == 0;
}

namespace {

// One pread that is not cut short by a signal: the bytes read, 0 at the end, -1 on an error.
ssize_t readAt(int fd, uint8_t* buffer, size_t size, off_t offset) {
    ssize_t n;
    do {
        n = ::pread(fd, buffer, size, offset);
    } while (n < 0 && errno == EINTR);
    return n;
}

} // namespace

size_t readUpTo(int fd, uint8_t* buffer, size_t size) {
    size_t done = 0;
    while (done < size) {
        ssize_t n = readAt(fd, buffer + done, size - done, static_cast<off_t>(done));
        if (n <= 0) {
            break;
        }
        done += static_cast<size_t>(n);
    }
    return done;
}

bool writeFromStart(int fd, const uint8_t* data, size_t size) {
    size_t done = 0;
    while (done < size) {
        ssize_t n = ::pwrite(fd, data + done, size - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // A write of zero bytes counts as failure, since retrying it could loop forever.
        if (n <= 0) {
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}
