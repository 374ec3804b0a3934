/*
 * Answers the icon metrics with fixed values and the minimised state from the window's Qt widget.
 */
#include "system_metrics.h"

#include <QWidget>

int GetSystemMetrics(int index) {
    switch (index) {
    case SM_CXICON:
    case SM_CYICON:
        // Both icon dimensions are 32 pixels; any other index gives 0.
        return 32;
    default:
        return 0;
    }
}

BOOL IsIconic(HWND window) {
    return window != nullptr && window->isMinimized() ? TRUE : FALSE;
}
