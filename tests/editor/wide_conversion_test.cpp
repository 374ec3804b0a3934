/*
 * Checks _wtoi on a table of texts: leading spaces and one sign are taken, reading stops at the
 * first non-digit, text without digits gives 0, and values past int clamp to INT_MAX or INT_MIN.
 */
#include "wide_conversion.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(WideConversion, ReadsLeadingDecimalNumbersAsTheRuntimeDoes) {
    struct Case {
        const wchar_t* text;
        int value;
    } cases[] = {
        {L"1", 1},
        {L"300", 300},
        {L"", 0},
        {L"0", 0},
        {L"  42", 42},
        {L"-7", -7},
        {L"+9", 9},
        {L"12ab", 12},
        {L"x5", 0},
        {L"99999999999", INT_MAX},
        {L"-99999999999", INT_MIN},
        {L"007", 7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(_wtoi(c.text), c.value) << c.text;
    }
}

} // namespace
