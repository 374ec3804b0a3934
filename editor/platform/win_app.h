#pragma once

#include "wintypes.h"

#include <string>

class CWnd;

// The application object: there is one, made before start-up; start-up names it after the
// program file and runs its InitInstance.
class CWinApp {
public:
    // Without a name, start-up takes the program file's name without its extension.
    explicit CWinApp(LPCTSTR appName = nullptr);
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    virtual BOOL InitInstance();

    // Names the application after the program file unless it was given a name.
    void SetNameFromProgramFile();

    LPCTSTR m_pszAppName = nullptr;
    CWnd* m_pMainWnd = nullptr;

private:
    std::wstring m_name;
};

CWinApp* AfxGetApp();
// The application's main window, which owns its message boxes and file dialogs; may be null.
CWnd* AfxGetMainWnd();
LPCTSTR AfxGetAppName();

// The framework's start-up: makes the Qt application, names the application object and runs
// its InitInstance; app is the program's one application object. When it returns FALSE the program
// ends without a message loop of its own.
int AfxWinMain(CWinApp* app, int argc, char** argv);
