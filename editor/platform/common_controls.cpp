#include "common_controls.h"

// TRUE only for a non-null structure whose dwSize matches; dwICC is not read.
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* controls) {
    return controls != nullptr && controls->dwSize == sizeof(INITCOMMONCONTROLSEX) ? TRUE : FALSE;
}
