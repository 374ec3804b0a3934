/*
 * Converts wide decimal text to int through wcstoll, clamping the result to int's range.
 */
#include "wide_conversion.h"

#include <climits>
#include <cwchar>

int _wtoi(const wchar_t* text) {
    if (text == nullptr) {
        return 0;
    }
    // Read as long long so that values beyond int can be detected; wcstoll itself stops at the
    // long long limits.
    long long value = std::wcstoll(text, nullptr, 10);
    if (value > INT_MAX) {
        return INT_MAX;
    }
    if (value < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}
