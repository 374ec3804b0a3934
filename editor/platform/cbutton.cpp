/*
 * Builds the Qt widget behind a button window from its creation style. A group box becomes a frame
 * that takes no mouse and no focus. Any other style becomes a push button, whose click reaches the
 * parent as BN_CLICKED. PresentText and Click find the widget again by casting m_hWnd, so each
 * does nothing for the kind it does not fit.
 */
#include "cbutton.h"

#include "bridged_widget.h"
#include "resources.h"

#include <QGroupBox>
#include <QPushButton>

namespace {

bool isGroupBox(DWORD style) {
    // The button type sits in the low four bits of the style, so it is compared as a value and not
    // tested as a flag.
    return (style & 0xF) == BS_GROUPBOX;
}

} // namespace

BOOL CButton::Create(LPCTSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(WC_BUTTON, text, style, rect, parent, id);
}

void CButton::Click() {
    if (auto* button = dynamic_cast<QPushButton*>(m_hWnd))
        button->click();
}

CWnd::Widgets CButton::CreateWidgets(QWidget* parentClient, const CREATESTRUCT& cs) {
    if (isGroupBox(DWORD(cs.style))) {
        auto* box = new BridgedWidget<QGroupBox>(this, parentClient);
        // A group box is only a frame: the mouse goes to the window below.
        box->setAttribute(Qt::WA_TransparentForMouseEvents);
        box->setFocusPolicy(Qt::NoFocus);
        // The same widget fills both members of the pair.
        return {box, box};
    }
    auto* button = new BridgedWidget<QPushButton>(this, parentClient);
    // With auto-default off, focus never makes a button the default one; only BS_DEFPUSHBUTTON
    // does, on the next line.
    button->setAutoDefault(false);
    button->setDefault((DWORD(cs.style) & 0xF) == BS_DEFPUSHBUTTON);
    // Without WS_TABSTOP the button takes focus neither by Tab nor by click.
    button->setFocusPolicy((DWORD(cs.style) & WS_TABSTOP) ? Qt::StrongFocus : Qt::NoFocus);
    // The button is the connection's context, so the connection ends when the button is deleted.
    QObject::connect(button, &QPushButton::clicked, button, [this] { NotifyParent(BN_CLICKED); });
    return {button, button};
}

void CButton::PresentText() {
    const QString text =
        QString::fromWCharArray(windowText().GetString(), windowText().GetLength());
    if (auto* box = dynamic_cast<QGroupBox*>(m_hWnd))
        box->setTitle(text);
    else if (auto* button = dynamic_cast<QPushButton*>(m_hWnd))
        button->setText(text);
}
