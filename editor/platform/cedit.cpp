/*
 * Backs an edit window with a QLineEdit configured from its style, and keeps the window's text and
 * the widget in step both ways. Typed text is stored into the window and reported as EN_CHANGE.
 * Text set on the window is pushed into the widget by PresentText with signals blocked. That
 * change is reported once, by DefWindowProc.
 */
#include "cedit.h"

#include "bridged_widget.h"
#include "resources.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>

namespace {

CString toCString(const QString& text) {
    return CString(text.toStdWString());
}

} // namespace

BOOL CEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(WC_EDIT, L"", style, rect, parent, id);
}

CWnd::Widgets CEdit::CreateWidgets(QWidget* parentClient, const CREATESTRUCT& cs) {
    const DWORD style = DWORD(cs.style);
    auto* edit = new BridgedWidget<QLineEdit>(this, parentClient);
    // The line edit has a frame only with WS_BORDER.
    edit->setFrame((style & WS_BORDER) != 0);
    edit->setReadOnly((style & ES_READONLY) != 0);
    if (style & ES_NUMBER)
        edit->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    // Without WS_TABSTOP the box is skipped by Tab but still takes focus on a click.
    edit->setFocusPolicy((style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    // Typed changes: the text is taken first, then the parent hears of it.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [this](const QString& text) {
        // The text is stored first, so a parent reading the text in its EN_CHANGE handler sees the
        // new value.
        storeText(toCString(text));
        NotifyParent(EN_CHANGE);
    });
    return {edit, edit};
}

// A set text reaches the parent as EN_CHANGE before the setting returns, changed or not.
LRESULT CEdit::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    const LRESULT result = CWnd::DefWindowProc(message, wParam, lParam);
    // The notice comes after the base handling, so the text is already stored when the parent
    // hears of it.
    if (message == WM_SETTEXT)
        NotifyParent(EN_CHANGE);
    return result;
}

void CEdit::PresentText() {
    auto* edit = dynamic_cast<QLineEdit*>(m_hWnd);
    if (!edit)
        return;
    // With signals blocked, replacing the text emits nothing from the widget, and the only notice
    // comes from DefWindowProc.
    const QSignalBlocker quiet(edit);
    edit->setText(QString::fromWCharArray(windowText().GetString(), windowText().GetLength()));
}
