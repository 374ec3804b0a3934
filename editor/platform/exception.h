#pragma once
// Base of the exceptions that the framework's own classes throw, by pointer. The message
// dispatch catches them around every handler and reports them with ReportError.

#include "cstring.h"
#include "wintypes.h"

// Defined with the message boxes: a modal box owned by the main window, captioned with the
// application's name; gives the button pressed.
int AfxMessageBox(LPCTSTR text, UINT type = MB_OK, UINT helpId = 0);

class CException {
public:
    CException() = default;
    virtual ~CException() = default;
    CException(const CException&) = delete;
    CException& operator=(const CException&) = delete;

    // Exceptions travel as pointers to heap objects; whoever catches one deletes it this way.
    void Delete() { delete this; }

    // The text of the standard error box, or FALSE when the exception has none.
    virtual BOOL GetErrorMessage(CString& message) const {
        message.Empty();
        return FALSE;
    }

    // Shows the standard error box; gives the button pressed.
    virtual int ReportError(UINT type = MB_OK, UINT helpId = 0) {
        CString message;
        if (!GetErrorMessage(message))
            message = L"No error message is available.";
        return AfxMessageBox(message, type, helpId);
    }
};
