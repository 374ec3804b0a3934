/*
 * Runs the up-down control on Qt widgets. CreateWidgets builds a column of two held-arrow buttons
 * whose callbacks call Step, and with UDS_ARROWKEYS an event filter on the buddy turns Up and Down
 * keys into Step as well. DefWindowProc turns the UDM_ messages into the 32-bit setters and
 * getters, unpacking and packing the 16-bit forms in the halves of LPARAM. Step reads the buddy's
 * number, asks the parent through WM_NOTIFY, then moves m_position through clampOrWrap and writes
 * it back to the buddy. Each buddy change passes through takeBuddy, which needs both widgets to
 * exist before it aligns, filters or displays.
 */
#include "cspinbuttonctrl.h"

#include "bridged_widget.h"
#include "held_arrow_button.h"
#include "resources.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>
#include <cwchar>

namespace {

// The arrows of the control: two buttons that step while held.
class ArrowsWidget : public BridgedWidget<QWidget> {
public:
    // Each button reports a step size that grows while it is held; the up button passes true, so
    // Step moves toward the upper end of the range.
    ArrowsWidget(CSpinButtonCtrl* owner, QWidget* parent) : BridgedWidget<QWidget>(owner, parent) {
        auto* layout = new QVBoxLayout(this);
        // Zero margins and spacing let the two arrows share the widget's whole height.
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(new HeldArrowButton(
            Qt::UpArrow, [owner](int size) { owner->Step(true, size); }, this));
        layout->addWidget(new HeldArrowButton(
            Qt::DownArrow, [owner](int size) { owner->Step(false, size); }, this));
    }
};

// Up and Down in the buddy step the control.
class ArrowKeys : public QObject {
public:
    // The filter is created with the control's widget as its Qt parent in takeBuddy, so it is
    // deleted with that widget.
    ArrowKeys(CSpinButtonCtrl* owner, QObject* parent) : QObject(parent), m_owner(owner) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Only Up and Down presses are taken, each as a step of one, and returning true keeps
            // them from the buddy; releases and every other key pass on.
            if (key == Qt::Key_Up || key == Qt::Key_Down) {
                m_owner->Step(key == Qt::Key_Up);
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    CSpinButtonCtrl* m_owner;
};

} // namespace

BOOL CSpinButtonCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(UPDOWN_CLASS, L"", style, rect, parent, id);
}

// The arrows widget is both frame and client, and NoFocus keeps a click on an arrow from taking
// focus from the buddy.
CWnd::Widgets CSpinButtonCtrl::CreateWidgets(QWidget* parentClient, const CREATESTRUCT&) {
    auto* arrows = new ArrowsWidget(this, parentClient);
    arrows->setFocusPolicy(Qt::NoFocus);
    return {arrows, arrows};
}

LRESULT CSpinButtonCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        // WM_CREATE comes after Create has added this control to its parent's children, so
        // previousSibling finds the child created just before it.
        if (GetStyle() & UDS_AUTOBUDDY)
            takeBuddy(previousSibling());
        return 0;
    case UDM_SETRANGE:
        // The maximum is in the low word and the minimum in the high word, each sign-extended from
        // 16 bits: lParam 0xFFFF000A gives lower -1 and upper 10.
        SetRange32(std::int16_t(HIWORD(std::uintptr_t(lParam))),
                   std::int16_t(LOWORD(std::uintptr_t(lParam))));
        return 0;
    case UDM_GETRANGE: {
        int lower = 0;
        int upper = 0;
        GetRange32(lower, upper);
        // The reverse of the UDM_SETRANGE packing: upper in the low word, lower in the high word.
        return MAKELPARAM(unsigned(upper), unsigned(lower));
    }
    case UDM_SETRANGE32:
        SetRange32(int(wParam), int(lParam));
        return 0;
    case UDM_GETRANGE32:
        // Either pointer may be null to skip that end.
        if (wParam)
            *reinterpret_cast<int*>(wParam) = m_lower;
        if (lParam)
            *reinterpret_cast<int*>(lParam) = m_upper;
        return 0;
    case UDM_SETPOS:
    case UDM_SETPOS32: {
        // The answer is the position before the change; the 16-bit form sign-extends the low word,
        // the 32-bit form takes lParam whole. SetPos32 clamps and never wraps, even with UDS_WRAP.
        const int previous = m_position;
        SetPos32(message == UDM_SETPOS ? std::int16_t(LOWORD(std::uintptr_t(lParam)))
                                       : int(lParam));
        return previous;
    }
    case UDM_GETPOS:
    case UDM_GETPOS32:
        // The stored position is returned without reading the buddy's text; only Step reads it.
        return GetPos32();
    case UDM_SETBUDDY: {
        CWnd* previous = m_buddy;
        // A handle that is not a window's widget gives null from FromHandle and so clears the
        // buddy.
        takeBuddy(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)));
        return reinterpret_cast<LRESULT>(previous ? previous->m_hWnd : nullptr);
    }
    case UDM_GETBUDDY:
        return reinterpret_cast<LRESULT>(m_buddy ? m_buddy->m_hWnd : nullptr);
    default:
        return CWnd::DefWindowProc(message, wParam, lParam);
    }
}

void CSpinButtonCtrl::SetPos32(int position) {
    // Taking min and max lets a reversed range clamp too: with the starting range 100..0, 150
    // becomes 100 and -5 becomes 0.
    m_position = std::clamp(position, std::min(m_lower, m_upper), std::max(m_lower, m_upper));
    if (GetStyle() & UDS_SETBUDDYINT)
        showOnBuddy();
}

void CSpinButtonCtrl::SetRange32(int lower, int upper) {
    // The ends are stored in the order given, and the position is not clamped again until the next
    // SetPos32 or Step.
    m_lower = lower;
    m_upper = upper;
}

void CSpinButtonCtrl::GetRange32(int& lower, int& upper) const {
    lower = m_lower;
    upper = m_upper;
}

CWnd* CSpinButtonCtrl::SetBuddy(CWnd* buddy) {
    CWnd* previous = m_buddy;
    takeBuddy(buddy);
    return previous;
}

void CSpinButtonCtrl::Step(bool up, int size) {
    // Reading first makes a number typed into the buddy the base of the step.
    readBuddy();
    NMUPDOWN change;
    change.hdr.hwndFrom = m_hWnd;
    change.hdr.idFrom = std::uintptr_t(GetDlgCtrlID());
    change.hdr.code = UDN_DELTAPOS;
    change.iPos = m_position;
    // A range that runs downward turns the arrows round.
    change.iDelta = (up ? size : -size) * (m_upper < m_lower ? -1 : 1);
    // The parent receives a pointer to change, and the position moves by change.iDelta after the
    // send, so a handler may alter the delta and then answer zero. With the starting range 100..0,
    // an up step of 1 has delta -1 and takes position 5 to 4.
    CWnd* parent = GetParent();
    if (parent && parent->SendMessage(WM_NOTIFY, WPARAM(GetDlgCtrlID()),
                                      reinterpret_cast<LPARAM>(&change)) != 0)
        return;
    m_position = clampOrWrap(m_position + change.iDelta);
    if (GetStyle() & UDS_SETBUDDYINT)
        showOnBuddy();
}

// Walks the parent's children in creation order up to this control and keeps the last one that
// still has a widget; null with no parent or when this control comes first.
CWnd* CSpinButtonCtrl::previousSibling() const {
    CWnd* previous = nullptr;
    if (!GetParent())
        return nullptr;
    for (CWnd* sibling : GetParent()->children()) {
        if (sibling == this)
            break;
        if (sibling->m_hWnd)
            previous = sibling;
    }
    return previous;
}

// m_buddy is stored even when it is null or has no widget, so GetBuddy reports it; the placing,
// the key filter and the display are done only when both widgets exist.
void CSpinButtonCtrl::takeBuddy(CWnd* buddy) {
    m_buddy = buddy;
    if (!buddy || !buddy->m_hWnd || !m_hWnd)
        return;
    if (GetStyle() & UDS_ALIGNRIGHT) {
        // The arrows take the right end of the buddy's place.
        const QRect place = buddy->m_hWnd->geometry();
        // The arrows keep their width unless the buddy is narrower: a buddy 100 wide at x 10 with
        // arrows 16 wide shrinks to 84, and the arrows go to x 94 with the buddy's y and height.
        const int width = std::min(m_hWnd->width(), place.width());
        buddy->MoveWindow(place.x(), place.y(), place.width() - width, place.height());
        MoveWindow(place.x() + place.width() - width, place.y(), width, place.height());
    }
    if (GetStyle() & UDS_ARROWKEYS)
        buddy->m_hWnd->installEventFilter(new ArrowKeys(this, m_hWnd));
    if (GetStyle() & UDS_SETBUDDYINT)
        showOnBuddy();
}

// The buddy's number is the position, when it holds one.
void CSpinButtonCtrl::readBuddy() {
    if (!(GetStyle() & UDS_SETBUDDYINT) || !m_buddy)
        return;
    CString text;
    m_buddy->GetWindowText(text);
    wchar_t* end = nullptr;
    // wcstol in base 10 skips leading spaces and takes a sign; end left at the start means no
    // digits, so empty or non-numeric text keeps the position. The range test runs on the long
    // before narrowing, so a number beyond the range is ignored.
    const long value = std::wcstol(text.GetString(), &end, 10);
    if (end != text.GetString() && value >= std::min(m_lower, m_upper) &&
        value <= std::max(m_lower, m_upper))
        m_position = int(value);
}

void CSpinButtonCtrl::showOnBuddy() {
    if (!m_buddy)
        return;
    CString text;
    text.Format(L"%d", m_position);
    m_buddy->SetWindowText(text);
}

// With UDS_WRAP, passing one end jumps to the other end, not by the overshoot: in range 0..10, 9
// plus 5 gives 0, and without UDS_WRAP it gives 10.
int CSpinButtonCtrl::clampOrWrap(int position) const {
    const int low = std::min(m_lower, m_upper);
    const int high = std::max(m_lower, m_upper);
    if (GetStyle() & UDS_WRAP) {
        if (position > high)
            return low;
        if (position < low)
            return high;
        return position;
    }
    return std::clamp(position, low, high);
}
