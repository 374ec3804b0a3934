#pragma once

#include "wintypes.h"

constexpr int SM_CXICON = 11;
constexpr int SM_CYICON = 12;

// The size of a standard icon, the only metrics the editor asks for.
int GetSystemMetrics(int index);

// True while the window is minimised.
BOOL IsIconic(HWND window);
