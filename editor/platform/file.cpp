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

// A directory opens for reading here but is no file to read.
bool isDirectory(int fd) {
    struct stat info {};
    return ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode);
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
    m_hFile = ::open(path.constData(), openFlagsOf(openFlags), 0666);
    if (m_hFile >= 0 && !isDirectory(m_hFile)) {
        return TRUE;
    }
    if (m_hFile >= 0) {
        Abort();
        errno = EISDIR;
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
