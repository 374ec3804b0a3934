#pragma once

#include "wintypes.h"

struct INITCOMMONCONTROLSEX {
    DWORD dwSize = 0;
    DWORD dwICC = 0;
};

constexpr DWORD ICC_WIN95_CLASSES = 0x000000FF;

// The controls are Qt widgets, always at hand; kept so that start-up reads as it was written.
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* controls);
