/*
 * Makes static controls from a word-wrapping QLabel bridged to the window and shows the window's
 * text on it; the style picks the horizontal alignment, always with the text held at the top.
 */
#include "cstatic.h"

#include "bridged_widget.h"
#include "resources.h"

#include <QLabel>

BOOL CStatic::Create(LPCTSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(WC_STATIC, text, style, rect, parent, id);
}

CWnd::Widgets CStatic::CreateWidgets(QWidget* parentClient, const CREATESTRUCT& cs) {
    auto* label = new BridgedWidget<QLabel>(this, parentClient);
    // A value that is neither SS_CENTER nor SS_RIGHT aligns left.
    const DWORD alignment = DWORD(cs.style) & 0x3;
    label->setAlignment((alignment == SS_CENTER  ? Qt::AlignHCenter
                         : alignment == SS_RIGHT ? Qt::AlignRight
                                                 : Qt::AlignLeft) |
                        Qt::AlignTop);
    label->setWordWrap(true);
    if (!(DWORD(cs.style) & SS_NOTIFY))
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return {label, label};
}

void CStatic::PresentText() {
    // The cast skips a subclass whose widget is not a label, as well as a window with no widget
    // yet.
    if (auto* label = dynamic_cast<QLabel*>(m_hWnd))
        label->setText(QString::fromWCharArray(windowText().GetString(), windowText().GetLength()));
}
