#pragma once

// The C runtime's decimal conversion of wide text: leading white space and a sign are taken,
// reading stops at the first other character, no digits give 0, and values beyond the range of
// int give its largest or smallest value.
int _wtoi(const wchar_t* text);
