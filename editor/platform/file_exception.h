/*
 * Declares the file exception, which carries a cause from the enum, the raw OS error and the file
 * name, together with the helper that throws it.
 */
#pragma once

#include "exception.h"

// A failure of a file operation, with the cause and the name of the file it concerns.
class CFileException : public CException {
public:
    // OsErrorToException never produces none, removeCurrentDir, directoryFull, lockViolation or
    // endOfFile.
    enum {
        none,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile
    };

    // The defaults give no cause, an OS error of -1 and no file name.
    explicit CFileException(int cause = none, LONG osError = -1, LPCTSTR fileName = nullptr);

    static int OsErrorToException(LONG osError);
    static void ThrowOsError(LONG osError, LPCTSTR fileName = nullptr);

    BOOL GetErrorMessage(CString& message) const override;
    CString GetErrorMessage() const;

    int m_cause;
    LONG m_lOsError;
    CString m_strFileName;
};

void AfxThrowFileException(int cause, LONG osError = -1, LPCTSTR fileName = nullptr);
