#include "plinder_app.h"

#include "common_controls.h"
#include "plinder_dlg.h"

CplinderApp theApp;

CplinderApp::CplinderApp() = default;

// FALSE: the dialog was the whole run, so no message loop follows.
BOOL CplinderApp::InitInstance() {
    INITCOMMONCONTROLSEX controls;
    controls.dwSize = sizeof(controls);
    controls.dwICC = ICC_WIN95_CLASSES;
    InitCommonControlsEx(&controls);
    CWinApp::InitInstance();
    CplinderDlg dialog;
    m_pMainWnd = &dialog;
    dialog.DoModal();
    m_pMainWnd = nullptr;
    return FALSE;
}
