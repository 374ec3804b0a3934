#pragma once

#include "exception.h"
#include "wintypes.h"

constexpr UINT MB_ABORTRETRYIGNORE = 0x00000002;
constexpr UINT MB_RETRYCANCEL = 0x00000005;
constexpr UINT MB_TYPEMASK = 0x0000000F;
constexpr UINT MB_ICONMASK = 0x000000F0;

// A modal message box over owner (none: a box of its own) with the Windows button and icon
// styles; the answer is the id of the button pressed. Esc and the close box give the box's
// cancelling answer: IDCANCEL where there is such a button, else the only button's id.
int ShowMessageBox(HWND owner, LPCTSTR text, LPCTSTR caption, UINT type);

// AfxMessageBox, declared with the exceptions that report through it, is defined here.
