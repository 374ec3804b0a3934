/*
 * Maps POSIX errno values to the framework's file-exception causes, throws those exceptions by
 * pointer, and words their messages. Each message comes from a table of per-cause texts, with the
 * file name put in place of %1. CFile's failures arrive through ThrowOsError, which converts the
 * errno first and then throws through AfxThrowFileException.
 */
#include "file_exception.h"

#include "error_text.h"

#include <cerrno>

namespace {

// Causes missing from this table, such as none and genericException, get the fallback text in
// GetErrorMessage.
constexpr ErrorText::CauseText kCauseTexts[] = {
    {CFileException::fileNotFound, L"%1 was not found."},
    {CFileException::badPath, L"%1 contains an invalid path."},
    {CFileException::tooManyOpenFiles,
     L"%1 could not be opened because there are too many open files."},
    {CFileException::accessDenied, L"Access to %1 was denied."},
    {CFileException::invalidFile, L"An invalid file handle was associated with %1."},
    {CFileException::removeCurrentDir,
     L"%1 could not be removed because it is the current directory."},
    {CFileException::directoryFull, L"%1 could not be created because the directory is full."},
    {CFileException::badSeek, L"Seek failed on %1"},
    {CFileException::hardIO, L"A hardware I/O error was reported while accessing %1."},
    {CFileException::sharingViolation, L"A sharing violation occurred while accessing %1."},
    {CFileException::lockViolation, L"A locking violation occurred while accessing %1."},
    {CFileException::diskFull, L"Disk full while accessing %1."},
    {CFileException::endOfFile, L"An attempt was made to access %1 past its end."},
};

} // namespace

CFileException::CFileException(int cause, LONG osError, LPCTSTR fileName)
    : m_cause(cause), m_lOsError(osError), m_strFileName(fileName) {}

int CFileException::OsErrorToException(LONG osError) {
    // Several errors share one cause here. A bad path component, a name that is too long or a
    // looping name all become badPath. EISDIR, which CFile's open sets for a directory, counts as
    // access denied. Any errno not listed becomes genericException, while m_lOsError still keeps
    // the exact value.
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
    // Running out of quota or passing the file-size limit is reported the same way as a full disk.
    case EDQUOT:
    case EFBIG:
        return diskFull;
    default:
        return genericException;
    }
}

void CFileException::ThrowOsError(LONG osError, LPCTSTR fileName) {
    // The errno is converted first, so the exception carries both the mapped cause and the raw
    // value.
    AfxThrowFileException(OsErrorToException(osError), osError, fileName);
}

CString CFileException::GetErrorMessage() const {
    return ErrorText::forCause(m_cause, kCauseTexts,
                               L"An unexpected file error occurred while accessing %1.",
                               m_strFileName);
}

BOOL CFileException::GetErrorMessage(CString& message) const {
    // Always TRUE: every cause has a text, unknown ones through the fallback, so ReportError never
    // falls back to its no-message text.
    message = GetErrorMessage();
    return TRUE;
}

void AfxThrowFileException(int cause, LONG osError, LPCTSTR fileName) {
    // The exception is thrown as a heap pointer, and whoever catches it must call Delete.
    throw new CFileException(cause, osError, fileName);
}
