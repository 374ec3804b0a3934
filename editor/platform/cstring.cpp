/*
 * Runs CString over std::wstring: assignment and appending read a null pointer as empty, and
 * Format first rewrites the format so %s and %c take wide arguments, then prints into a buffer
 * that grows until the text fits.
 */
#include "cstring.h"

#include <cstdarg>
#include <cwchar>
#include <vector>

namespace {

// The wide printf family reads %s as a narrow string; the editor's formats mean a wide one.
std::wstring widenStringConversions(const wchar_t* format) {
    std::wstring result;
    for (const wchar_t* p = format; *p; ++p) {
        result += *p;
        if (*p != L'%')
            continue;
        // After a percent sign, the flags, width and precision are copied, then an l goes before s
        // or c, so %-5s becomes %-5ls; %% and %ls are copied unchanged.
        ++p;
        while (*p && std::wcschr(L"-+ #0123456789.*", *p))
            result += *p++;
        if (*p == L's' || *p == L'c')
            result += L'l';
        // A format ending in a percent sign or a flag stops here rather than step past the
        // terminator.
        if (!*p)
            break;
        result += *p;
    }
    return result;
}

} // namespace

CString& CString::operator=(const wchar_t* text) {
    m_text = text ? text : L"";
    return *this;
}

CString& CString::operator=(wchar_t ch) {
    m_text.assign(1, ch);
    return *this;
}

CString& CString::operator+=(const CString& text) {
    m_text += text.m_text;
    return *this;
}

CString& CString::operator+=(const wchar_t* text) {
    if (text)
        m_text += text;
    return *this;
}

CString& CString::operator+=(wchar_t ch) {
    m_text += ch;
    return *this;
}

void CString::Format(const wchar_t* format, ...) {
    const std::wstring wideFormat = widenStringConversions(format);
    // The buffer starts at 128 and doubles while vswprintf reports failure; va_start runs again on
    // each try because a va_list can be read only once.
    std::vector<wchar_t> buffer(128);
    for (;;) {
        va_list args;
        va_start(args, format);
        const int written = std::vswprintf(buffer.data(), buffer.size(), wideFormat.c_str(), args);
        va_end(args);
        if (written >= 0 && std::size_t(written) < buffer.size()) {
            m_text.assign(buffer.data(), std::size_t(written));
            return;
        }
        // vswprintf tells only of failure, not the length needed: grow until it fits.
        if (buffer.size() > (1u << 24)) {
            // Past about sixteen million characters it gives up and leaves the string empty.
            m_text.clear();
            return;
        }
        buffer.resize(buffer.size() * 2);
    }
}
