/*
 * Reads in blocks of up to 64 KiB until end of file or until limit + 1 bytes are held, the extra
 * byte telling a file of exactly limit bytes from a longer one; a read cut by a signal is retried.
 */
#include "bounded_read.h"

#include <algorithm>
#include <cerrno>
#include <unistd.h>

BoundedRead readAtMost(int fd, size_t limit, std::vector<uint8_t>& contents) {
    constexpr size_t blockSize = 65536;
    contents.clear();
    while (contents.size() <= limit) {
        size_t at = contents.size();
        contents.resize(at + std::min(blockSize, limit + 1 - at));
        ssize_t n = ::read(fd, contents.data() + at, contents.size() - at);
        if (n < 0 && errno == EINTR) {
            n = 0;
        } else if (n <= 0) {
            contents.resize(at);
            return n == 0 ? BoundedRead::Whole : BoundedRead::Failed;
        }
        contents.resize(at + static_cast<size_t>(n));
    }
    return BoundedRead::TooLong;
}
