#pragma once

#include "wintypes.h"

// Sends a message to the window of a handle and gives its result; 0 for a handle that belongs
// to no window.
LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
