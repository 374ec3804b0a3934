/*
 * Shows Windows-style message boxes with a QMessageBox. The type's low four bits choose the
 * buttons and the next four bits choose the icon. Each button is paired with the answer id it
 * stands for, and the pressed button is mapped back to that id. AfxMessageBox and CWnd::MessageBox
 * both go through ShowMessageBox, filling in the main window as owner or the application's name as
 * caption where the caller gives none.
 */
#include "message_box.h"

#include "cwnd.h"
#include "win_app.h"

#include <QMessageBox>
#include <QPushButton>

namespace {

// Pairs a Qt standard button with the Windows answer id it returns.
struct ButtonAnswer {
    QMessageBox::StandardButton button;
    int answer;
};

// Any icon bits not listed, for example 0x50, give a box without an icon.
QMessageBox::Icon iconOf(UINT type) {
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONEXCLAMATION:
        return QMessageBox::Warning;
    case MB_ICONASTERISK:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

// MB_OK (0) and any value not listed, for example 6, fall back to a single OK button.
std::vector<ButtonAnswer> buttonsOf(UINT type) {
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_ABORTRETRYIGNORE:
        return {{QMessageBox::Abort, IDABORT},
                {QMessageBox::Retry, IDRETRY},
                {QMessageBox::Ignore, IDIGNORE}};
    case MB_YESNOCANCEL:
        return {
            {QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_YESNO:
        return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
    case MB_RETRYCANCEL:
        return {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}};
    default:
        return {{QMessageBox::Ok, IDOK}};
    }
}

} // namespace

int ShowMessageBox(HWND owner, LPCTSTR text, LPCTSTR caption, UINT type) {
    QMessageBox box(owner);
    // The box speaks in its owner's font, as the dialogs' boxes do on the desktop.
    if (owner != nullptr)
        box.setFont(owner->window()->font());
    box.setWindowTitle(QString::fromWCharArray(caption != nullptr ? caption : L""));
    box.setText(QString::fromWCharArray(text != nullptr ? text : L""));
    box.setIcon(iconOf(type));
    std::vector<ButtonAnswer> buttons = buttonsOf(type);
    for (const ButtonAnswer& entry : buttons) {
        QPushButton* button = box.addButton(entry.button);
        // For Abort, Retry and Ignore none of the three buttons is marked here, since none answers
        // IDCANCEL and there is more than one.
        if (entry.answer == IDCANCEL || buttons.size() == 1) {
            box.setEscapeButton(button);
        }
    }
    // The first listed button is the default, so Enter presses OK, Yes, Abort or Retry.
    box.setDefaultButton(buttons.front().button);
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    for (const ButtonAnswer& entry : buttons) {
        if (clicked == box.button(entry.button)) {
            return entry.answer;
        }
    }
    // Reached only when no listed button was clicked; the answer is the one button's id, or
    // IDCANCEL when there are several.
    return buttons.size() == 1 ? buttons.front().answer : IDCANCEL;
}

// The unnamed third argument is ignored.
int AfxMessageBox(LPCTSTR text, UINT type, UINT) {
    CWnd* owner = AfxGetMainWnd();
    return ShowMessageBox(owner != nullptr ? owner->GetSafeHwnd() : nullptr, text, AfxGetAppName(),
                          type);
}

int CWnd::MessageBox(LPCTSTR text, LPCTSTR caption, UINT type) {
    return ShowMessageBox(m_hWnd, text, caption != nullptr ? caption : AfxGetAppName(), type);
}
