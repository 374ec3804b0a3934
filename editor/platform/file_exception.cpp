#include "file_exception.h"

#include "error_text.h"

#include <cerrno>

CFileException::CFileException(int cause, LONG osError, LPCTSTR fileName)
    : m_cause(cause), m_lOsError(osError), m_strFileName(fileName) {}

int CFileException::OsErrorToException(LONG osError) {
    switch (osError) {
    case ENOENT:
        return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return badPath;
    case EMFILE:
    case ENFILE:
        return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return accessDenied;
    case EBADF:
        return invalidFile;
    case ESPIPE:
        return badSeek;
    case EIO:
        return hardIO;
    case ETXTBSY:
        return sharingViolation;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return diskFull;
    default:
        return genericException;
    }
}

void CFileException::ThrowOsError(LONG osError, LPCTSTR fileName) {
    AfxThrowFileException(OsErrorToException(osError), osError, fileName);
}

CString CFileException::GetErrorMessage() const {
    switch (m_cause) {
    case fileNotFound:
        return ErrorText::naming(L"%1 was not found.", m_strFileName);
    case badPath:
        return ErrorText::naming(L"%1 contains an invalid path.", m_strFileName);
    case tooManyOpenFiles:
        return ErrorText::naming(L"%1 could not be opened because there are too many open files.",
                                 m_strFileName);
    case accessDenied:
        return ErrorText::naming(L"Access to %1 was denied.", m_strFileName);
    case invalidFile:
        return ErrorText::naming(L"An invalid file handle was associated with %1.", m_strFileName);
    case removeCurrentDir:
        return ErrorText::naming(L"%1 could not be removed because it is the current directory.",
                                 m_strFileName);
    case directoryFull:
        return ErrorText::naming(L"%1 could not be created because the directory is full.",
                                 m_strFileName);
    case badSeek:
        return ErrorText::naming(L"Seek failed on %1", m_strFileName);
    case hardIO:
        return ErrorText::naming(L"A hardware I/O error was reported while accessing %1.",
                                 m_strFileName);
    case sharingViolation:
        return ErrorText::naming(L"A sharing violation occurred while accessing %1.",
                                 m_strFileName);
    case lockViolation:
        return ErrorText::naming(L"A locking violation occurred while accessing %1.",
                                 m_strFileName);
    case diskFull:
        return ErrorText::naming(L"Disk full while accessing %1.", m_strFileName);
    case endOfFile:
        return ErrorText::naming(L"An attempt was made to access %1 past its end.", m_strFileName);
    default:
        return ErrorText::naming(L"An unexpected file error occurred while accessing %1.",
                                 m_strFileName);
    }
}

BOOL CFileException::GetErrorMessage(CString& message) const {
    message = GetErrorMessage();
    return TRUE;
}

void AfxThrowFileException(int cause, LONG osError, LPCTSTR fileName) {
    throw new CFileException(cause, osError, fileName);
}
