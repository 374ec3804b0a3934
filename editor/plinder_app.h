#pragma once

#include "win_app.h"

// The editor's application: runs the main dialog and ends when it closes.
class CplinderApp : public CWinApp {
public:
    CplinderApp();

    BOOL InitInstance() override;
};

extern CplinderApp theApp;
