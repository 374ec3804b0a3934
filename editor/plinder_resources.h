#pragma once

#include "icon.h"

// The editor's resources: the main dialog's template, its menu and its icon.
class PlinderResources {
public:
    // Registers them on the first call; gives the program's resource handle.
    static HINSTANCE Register();
};
