#include "previous_contents.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

PreviousContents::PreviousContents(const std::string& path) {
    m_fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (m_fd < 0) {
        m_error = errno;
        return;
    }
    if (!readAll()) {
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

bool PreviousContents::readAll() {
    std::array<std::uint8_t, 65536> block{};
    for (;;) {
        ssize_t got = ::read(m_fd, block.data(), block.size());
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return got == 0;
        }
        m_bytes.insert(m_bytes.end(), block.begin(), block.begin() + got);
    }
}

bool PreviousContents::restore() const {
    std::size_t done = 0;
    while (done < m_bytes.size()) {
        ssize_t put =
            ::pwrite(m_fd, m_bytes.data() + done, m_bytes.size() - done, static_cast<off_t>(done));
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(put);
    }
    return ::ftruncate(m_fd, static_cast<off_t>(m_bytes.size())) == 0 && ::fsync(m_fd) == 0;
}
