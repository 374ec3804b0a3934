#include "file_replacement.h"

#include "link_target.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

// Short, so that a target of any name that can be opened leaves room for it.
constexpr const char* kNewFileName = ".plinder-XXXXXX";

mode_t modeOfACreatedFile() {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// The owner and group first, since a change of owner clears the set-id bits of the mode.
bool takeOwnerAndMode(int fd, const struct stat& old) {
    struct stat made {};
    if (::fstat(fd, &made) != 0) {
        return false;
    }
    bool sameOwner = made.st_uid == old.st_uid && made.st_gid == old.st_gid;
    if (!sameOwner && ::fchown(fd, old.st_uid, old.st_gid) != 0) {
        return false;
    }
    return ::fchmod(fd, old.st_mode & 07777) == 0;
}

} // namespace

FileReplacement::FileReplacement(const std::string& path, std::size_t contentSize)
    : m_targetPath(linkTarget(path)) {
    if (!m_targetPath.empty()) {
        prepare(contentSize);
    }
}

FileReplacement::~FileReplacement() {
    if (!isReady() || m_committed) {
        return;
    }
    if (writesInPlace()) {
        m_previous->restore();
    } else {
        ::unlink(m_writePath.c_str());
    }
}

bool FileReplacement::commit() {
    if (!writesInPlace() && ::rename(m_writePath.c_str(), m_targetPath.c_str()) != 0) {
        return false;
    }
    m_committed = true;
    return writesInPlace() || syncDirectory();
}

// A file that cannot be opened for writing is left alone, as a direct write would have left
// it; opening without truncation changes nothing.
bool FileReplacement::opensForWriting(const std::string& path) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    ::close(fd);
    return true;
}

void FileReplacement::prepare(std::size_t contentSize) {
    struct stat old {};
    if (::stat(m_targetPath.c_str(), &old) != 0) {
        if (errno == ENOENT) {
            createNewFile(nullptr);
        }
        return;
    }
    // Opening a device can act on it and opening a FIFO waits for a reader, so the type is
    // asked first; a rename would put a plain file in place of such a target.
    if (!S_ISREG(old.st_mode)) {
        m_error = S_ISDIR(old.st_mode) ? EISDIR : EACCES;
        return;
    }
    if (!opensForWriting(m_targetPath)) {
        return;
    }
    if (old.st_nlink > 1 || !createNewFile(&old)) {
        writeInPlace(contentSize);
    }
}

// The new file, given the old file's owner, group and mode, or those of a newly created file
// when there is no old one; false with errno set when it cannot be made so.
bool FileReplacement::createNewFile(const struct stat* old) {
    std::string pattern = directoryPart(m_targetPath) + kNewFileName;
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0) {
        return false;
    }
    bool made =
        old != nullptr ? takeOwnerAndMode(fd, *old) : ::fchmod(fd, modeOfACreatedFile()) == 0;
    int cause = errno;
    ::close(fd);
    if (!made) {
        ::unlink(name.data());
        errno = cause;
        return false;
    }
    m_writePath = name.data();
    return true;
}

void FileReplacement::writeInPlace(std::size_t contentSize) {
    auto previous = std::make_unique<PreviousContents>(m_targetPath, contentSize);
    if (!previous->isKept()) {
        m_error = previous->error();
        return;
    }
    m_previous = std::move(previous);
    m_writePath = m_targetPath;
}

// Without this a power loss could bring back the old file's name entry. A directory that this
// process may not read cannot be flushed and is left as the rename left it.
bool FileReplacement::syncDirectory() const {
    std::string directory = directoryPart(m_targetPath);
    int fd =
        ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return true;
    }
    bool synced = ::fsync(fd) == 0 || errno == EINVAL;
    int cause = errno;
    ::close(fd);
    errno = cause;
    return synced;
}
