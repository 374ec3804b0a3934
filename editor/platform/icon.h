#pragma once

#include "icon_handle.h"
#include "wintypes.h"

// Icons are resources of the program: a loaded icon is shared and lives as long as the program.

struct HINSTANCE__;
using HINSTANCE = HINSTANCE__*;
using LPCWSTR = const wchar_t*;

// A resource id in place of a resource name.
inline LPCWSTR MAKEINTRESOURCEW(UINT id) {
    return reinterpret_cast<LPCWSTR>(static_cast<std::uintptr_t>(id));
}

// The program's own resources.
HINSTANCE AfxGetInstanceHandle();

// Makes an XPM picture the program's icon resource id.
void AfxRegisterIconResource(UINT id, const char* const* xpm);

// The icon with a resource id (see MAKEINTRESOURCEW); null when there is none.
HICON LoadIconW(HINSTANCE instance, LPCWSTR name);

// Draws the icon at the standard icon size with its top-left corner at (x, y) of the context.
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);
