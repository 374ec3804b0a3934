#pragma once

#include "cstring.h"

// The framework's error texts name a file in place of %1, or "an unnamed file" without one.
class ErrorText {
public:
    static CString naming(const wchar_t* pattern, const CString& fileName);
};
