#pragma once

#include "cstring.h"

#include <span>

// The framework's error texts name a file in place of %1, or "an unnamed file" without one.
class ErrorText {
public:
    struct CauseText {
        int cause;
        const wchar_t* pattern;
    };

    static CString naming(const wchar_t* pattern, const CString& fileName);

    // The text of an exception's cause from its class's table; a cause the table lacks gets the
    // class's fallback.
    static CString forCause(int cause, std::span<const CauseText> texts, const wchar_t* fallback,
                            const CString& fileName);
};
