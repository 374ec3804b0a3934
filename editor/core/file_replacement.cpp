#include "file_replacement.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

FileReplacement::FileReplacement(std::string targetPath) : m_targetPath(std::move(targetPath)) {
    if (targetAcceptsWrites(m_targetPath)) {
        createNewFile();
    }
}

FileReplacement::~FileReplacement() {
    if (isReady() && !m_committed) {
        ::unlink(m_newPath.c_str());
    }
}

bool FileReplacement::commit() {
    if (::rename(m_newPath.c_str(), m_targetPath.c_str()) != 0) {
        return false;
    }
    m_committed = true;
    return true;
}

// An existing target that could not be opened for writing is left alone, as a direct write
// would have left it; opening without truncation changes nothing.
bool FileReplacement::targetAcceptsWrites(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return errno == ENOENT;
    }
    int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    ::close(fd);
    return true;
}

// The new file gets the permissions that the target has, or that a newly created file would.
unsigned FileReplacement::modeForNewFile(const std::string& targetPath) {
    struct stat info {};
    if (::stat(targetPath.c_str(), &info) == 0) {
        return info.st_mode & 07777;
    }
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

void FileReplacement::createNewFile() {
    std::string pattern = m_targetPath + ".XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0) {
        struct stat info {};
        if (::stat(m_targetPath.c_str(), &info) == 0) {
            m_newFileError = errno != 0 ? errno : EACCES;
        }
        return;
    }
    ::fchmod(fd, modeForNewFile(m_targetPath));
    ::close(fd);
    m_newPath = name.data();
}
