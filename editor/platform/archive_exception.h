#pragma once

#include "exception.h"

// A failure of an archive's byte stream, such as reading past the end of its file.
class CArchiveException : public CException {
public:
    enum { none, genericException, readOnly, endOfFile, writeOnly, badIndex, badClass, badSchema };

    explicit CArchiveException(int cause = none, LPCTSTR archiveName = nullptr);

    BOOL GetErrorMessage(CString& message) const override;
    CString GetErrorMessage() const;

    int m_cause;
    CString m_strFileName;
};

void AfxThrowArchiveException(int cause, LPCTSTR archiveName = nullptr);
