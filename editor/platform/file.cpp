#include "file.h"

#include "file_exception.h"

#include <QFile>
#include <QString>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int openFlagsOf(UINT mode) {
    int flags = O_CLOEXEC;
    if (mode & CFile::modeReadWrite) {
        flags |= O_RDWR;
    } else if (mode & CFile::modeWrite) {
        flags |= O_WRONLY;
    } else {
        flags |= O_RDONLY;
    }
    if (mode & CFile::modeCreate) {
        flags |= O_CREAT | O_TRUNC;
    }
    return flags;
}

// A file, or a pipe that a writer feeds, is read as far as it goes: its reads block again. A
// device (a terminal, a pseudo-terminal's master) might never give a byte, so its reads stay
// non-blocking and fail at once where they would wait.
bool setReadMode(int fd, const struct stat& info) {
    if (!S_ISREG(info.st_mode) && !S_ISFIFO(info.st_mode)) {
        return true;
    }
    int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

// The open itself never waits: a FIFO without a writer or a device answers at once, and a
// terminal does not become the editor's. A directory opens for reading here but is no file to
// read. -1 with errno set on failure.
int openWithoutWaiting(const char* path, int flags) {
    int fd;
    do {
        fd = ::open(path, flags | O_NONBLOCK | O_NOCTTY, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        return -1;
    }
    struct stat info {};
    int cause = 0;
    if (::fstat(fd, &info) != 0 || !setReadMode(fd, info)) {
        cause = errno;
    } else if (S_ISDIR(info.st_mode)) {
        cause = EISDIR;
    }
    if (cause == 0) {
        return fd;
    }
    ::close(fd);
    errno = cause;
    return -1;
}

} // namespace

CFile::CFile() = default;

CFile::~CFile() {
    Abort();
}

BOOL CFile::Open(LPCTSTR fileName, UINT openFlags, CFileException* error) {
    Abort();
    m_strFileName = fileName;
    QByteArray path = QFile::encodeName(QString::fromWCharArray(fileName));
    m_hFile = openWithoutWaiting(path.constData(), openFlagsOf(openFlags));
    if (m_hFile >= 0) {
        return TRUE;
    }
    if (error != nullptr) {
        error->m_cause = CFileException::OsErrorToException(errno);
        error->m_lOsError = errno;
        error->m_strFileName = fileName;
    }
    return FALSE;
}

UINT CFile::Read(void* buffer, UINT count) {
    char* next = static_cast<char*>(buffer);
    UINT done = 0;
    while (done < count) {
        ssize_t got = ::read(m_hFile, next + done, count - done);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            ThrowLastError();
        }
        if (got == 0) {
            break;
        }
        done += static_cast<UINT>(got);
    }
    return done;
}

void CFile::Write(const void* buffer, UINT count) {
    const char* next = static_cast<const char*>(buffer);
    UINT done = 0;
    while (done < count) {
        ssize_t put = ::write(m_hFile, next + done, count - done);
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put == 0) {
            errno = EIO;
        }
        if (put <= 0) {
            ThrowLastError();
        }
        done += static_cast<UINT>(put);
    }
}

void CFile::SetLength(ULONGLONG newLength) {
    if (::ftruncate(m_hFile, static_cast<off_t>(newLength)) != 0) {
        ThrowLastError();
    }
}

void CFile::Flush() {
    if (m_hFile >= 0 && ::fsync(m_hFile) != 0) {
        ThrowLastError();
    }
}

void CFile::Close() {
    if (m_hFile < 0) {
        return;
    }
    int result = ::close(m_hFile);
    m_hFile = -1;
    if (result != 0 && errno != EINTR) {
        ThrowLastError();
    }
}

void CFile::Abort() {
    if (m_hFile >= 0) {
        ::close(m_hFile);
        m_hFile = -1;
    }
}

void CFile::ThrowLastError() const {
    CFileException::ThrowOsError(errno == 0 ? EIO : errno, m_strFileName);
}
