#include "archive_exception.h"

#include "error_text.h"

CArchiveException::CArchiveException(int cause, LPCTSTR archiveName)
    : m_cause(cause), m_strFileName(archiveName) {}

CString CArchiveException::GetErrorMessage() const {
    switch (m_cause) {
    case readOnly:
        return ErrorText::naming(L"Tried to write to %1 while it was open for reading.",
                                 m_strFileName);
    case endOfFile:
        return ErrorText::naming(L"An attempt was made to access %1 past its end.", m_strFileName);
    case writeOnly:
        return ErrorText::naming(L"Tried to read from %1 while it was open for writing.",
                                 m_strFileName);
    case badIndex:
    case badClass:
    case badSchema:
        return ErrorText::naming(L"%1 has an incorrect format.", m_strFileName);
    default:
        return ErrorText::naming(L"An unexpected error occurred while accessing %1.",
                                 m_strFileName);
    }
}

BOOL CArchiveException::GetErrorMessage(CString& message) const {
    message = GetErrorMessage();
    return TRUE;
}

void AfxThrowArchiveException(int cause, LPCTSTR archiveName) {
    throw new CArchiveException(cause, archiveName);
}
