// Plain message boxes for the layer's own error reports; the application's message boxes take
// this file's place.

#include "cwnd.h"
#include "exception.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace {

int showBox(HWND owner, LPCTSTR text, LPCTSTR caption, UINT type) {
    QMessageBox box(owner);
    box.setWindowTitle(caption ? QString::fromWCharArray(caption)
                               : QCoreApplication::applicationName());
    box.setText(QString::fromWCharArray(text ? text : L""));
    box.setIcon((type & 0xF0) == MB_ICONSTOP ? QMessageBox::Critical : QMessageBox::NoIcon);
    const bool withCancel = (type & 0xF) == MB_OKCANCEL;
    box.setStandardButtons(withCancel ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok);
    box.setEscapeButton(withCancel ? QMessageBox::Cancel : QMessageBox::Ok);
    return box.exec() == QMessageBox::Ok ? IDOK : IDCANCEL;
}

} // namespace

int AfxMessageBox(LPCTSTR text, UINT type, UINT) {
    return showBox(nullptr, text, nullptr, type);
}

int CWnd::MessageBox(LPCTSTR text, LPCTSTR caption, UINT type) {
    return showBox(m_hWnd, text, caption, type);
}
