/*
 * Gives each archive-exception cause its message through a shared cause-to-text lookup, with %1
 * standing for the file name. A generic text is passed for causes not in the table. Exceptions are
 * created with new and thrown as pointers.
 */
#include "archive_exception.h"

#include "error_text.h"

namespace {

constexpr const wchar_t* kBadFormat = L"%1 has an incorrect format.";

constexpr ErrorText::CauseText kCauseTexts[] = {
    {CArchiveException::readOnly, L"Tried to write to %1 while it was open for reading."},
    {CArchiveException::endOfFile, L"An attempt was made to access %1 past its end."},
    {CArchiveException::writeOnly, L"Tried to read from %1 while it was open for writing."},
    {CArchiveException::badIndex, kBadFormat},
    {CArchiveException::badClass, kBadFormat},
    {CArchiveException::badSchema, kBadFormat},
};

} // namespace

CArchiveException::CArchiveException(int cause, LPCTSTR archiveName)
    : m_cause(cause), m_strFileName(archiveName) {}

CString CArchiveException::GetErrorMessage() const {
    return ErrorText::forCause(m_cause, kCauseTexts,
                               L"An unexpected error occurred while accessing %1.", m_strFileName);
}

BOOL CArchiveException::GetErrorMessage(CString& message) const {
    message = GetErrorMessage();
    return TRUE;
}

void AfxThrowArchiveException(int cause, LPCTSTR archiveName) {
    // Thrown as a pointer, so a handler catches CArchiveException* or its base CException*.
    throw new CArchiveException(cause, archiveName);
}
