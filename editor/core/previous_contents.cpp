/*
 * Keeps what an in-place write will overwrite. The constructor opens the file read-write and reads
 * the first min(writeSize, old length) bytes into memory. It leaves the descriptor open for
 * restore, which writes those bytes back, truncates the file to its old length and syncs it. On a
 * failure the descriptor is closed, so isKept reports false.
 */
#include "previous_contents.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

PreviousContents::PreviousContents(const std::string& path, std::size_t writeSize) {
    m_fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (m_fd < 0) {
        m_error = errno;
        return;
    }
    // Cleared so that a read ending early without setting errno reports EIO and not a stale code.
    errno = 0;
    if (!readRange(writeSize)) {
        m_error = errno != 0 ? errno : EIO;
        ::close(m_fd);
        m_fd = -1;
    }
}

PreviousContents::~PreviousContents() {
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

// A file that ends before the range does (one cut meanwhile) is a read error.
bool PreviousContents::readRange(std::size_t writeSize) {
    struct stat status {};
    if (::fstat(m_fd, &status) != 0) {
        return false;
    }
    m_length = status.st_size;
    // A 100-byte file and a 4096-byte write keep 100 bytes. The rest of the write only extends the
    // file, and the truncation in restore undoes that.
    m_size = std::min(writeSize, static_cast<std::size_t>(status.st_size));
    m_bytes.reset(new (std::nothrow) std::uint8_t[m_size]);
    if (!m_bytes) {
        errno = ENOMEM;
        return false;
    }
    std::size_t done = 0;
    while (done < m_size) {
        ssize_t got = ::pread(m_fd, m_bytes.get() + done, m_size - done, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(got);
    }
    return true;
}

bool PreviousContents::restore() const {
    std::size_t done = 0;
    while (done < m_size) {
        ssize_t put = ::pwrite(m_fd, m_bytes.get() + done, m_size - done, static_cast<off_t>(done));
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(put);
    }
    return ::ftruncate(m_fd, m_length) == 0 && ::fsync(m_fd) == 0;
}
