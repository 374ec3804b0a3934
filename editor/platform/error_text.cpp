/*
 * Builds error texts by putting a file name, or "an unnamed file" when the name is empty, into a
 * pattern chosen by matching a cause in a table.
 */
#include "error_text.h"

#include <string>

CString ErrorText::naming(const wchar_t* pattern, const CString& fileName) {
    std::wstring text = pattern;
    std::wstring name = fileName.IsEmpty() ? std::wstring(L"an unnamed file") : fileName.str();
    std::size_t at = text.find(L"%1");
    if (at != std::wstring::npos) {
        // Only the first %1 is replaced; any later one stays as written.
        text.replace(at, 2, name);
    }
    return CString(std::move(text));
}

CString ErrorText::forCause(int cause, std::span<const CauseText> texts, const wchar_t* fallback,
                            const CString& fileName) {
    // The table is searched in order, and the first entry with the cause wins.
    for (const CauseText& text : texts) {
        if (text.cause == cause) {
            return naming(text.pattern, fileName);
        }
    }
    return naming(fallback, fileName);
}
