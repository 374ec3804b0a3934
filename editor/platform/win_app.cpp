/*
 * Keeps the current application object in a file-level pointer, which the constructor sets and the
 * destructor clears. The Afx functions reach the application's name and main window through it.
 * AfxWinMain creates the QApplication before naming the object, because the program file's path
 * comes from it.
 */
#include "win_app.h"

#include <QApplication>
#include <QFileInfo>

namespace {

CWinApp* theApplication = nullptr;

} // namespace

CWinApp::CWinApp(LPCTSTR appName) {
    if (appName != nullptr) {
        m_name = appName;
        // m_pszAppName points into m_name, so it stays valid for as long as the object lives.
        m_pszAppName = m_name.c_str();
    }
    theApplication = this;
}

CWinApp::~CWinApp() {
    // Only the object that is registered clears the pointer.
    if (theApplication == this) {
        theApplication = nullptr;
    }
}

BOOL CWinApp::InitInstance() {
    return TRUE;
}

void CWinApp::SetNameFromProgramFile() {
    if (m_pszAppName != nullptr) {
        return;
    }
    // completeBaseName drops only the last extension: a program file named a.b.exe gives a.b.
    m_name = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toStdWString();
    m_pszAppName = m_name.c_str();
}

CWinApp* AfxGetApp() {
    return theApplication;
}

LPCTSTR AfxGetAppName() {
    return theApplication != nullptr ? theApplication->m_pszAppName : nullptr;
}

CWnd* AfxGetMainWnd() {
    return theApplication != nullptr ? theApplication->m_pMainWnd : nullptr;
}

int AfxWinMain(CWinApp* app, int argc, char** argv) {
    QApplication application(argc, argv);
    app->SetNameFromProgramFile();
    if (app->InitInstance()) {
        // The event loop runs while the QApplication made above is still alive in this frame.
        return QApplication::exec();
    }
    return 0;
}
