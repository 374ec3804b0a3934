/*
 * Builds windows over Qt widgets. Create fills a CREATESTRUCT, links the window into its parent's
 * children, lets the class build its frame and client widgets through CreateWidgets, then sends
 * WM_CREATE. SendMessage pushes each message on m_dispatching so that Default can run the current
 * one through DefWindowProc, and WindowProc tries the message maps before DefWindowProc. Qt events
 * enter through WindowBridge::deliver into deliverQtEvent, which turns paint, mouse-move and close
 * events into messages and tells Qt whether they were consumed by noticing whether DefWindowProc
 * ran for them. DestroyWindow takes the children first, and a widget still inside its own event is
 * deleted later.
 */
#include "cwnd.h"

#include "bridged_widget.h"
#include "exception.h"
#include "icon_handle.h"

#include <QApplication>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <limits>

namespace {

// The colour the default WM_ERASEBKGND fills with.
constexpr COLORREF kWindowBackground = RGB(0xF0, 0xF0, 0xF0);

UINT mouseFlags(const QMouseEvent& event) {
    const Qt::MouseButtons buttons = event.buttons();
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    UINT flags = 0;
    if (buttons & Qt::LeftButton)
        flags |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        flags |= MK_RBUTTON;
    if (modifiers & Qt::ShiftModifier)
        flags |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        flags |= MK_CONTROL;
    if (buttons & Qt::MiddleButton)
        flags |= MK_MBUTTON;
    if (buttons & Qt::XButton1)
        flags |= MK_XBUTTON1;
    if (buttons & Qt::XButton2)
        flags |= MK_XBUTTON2;
    return flags;
}

// Positions far outside the window are pinned to the 16-bit range the message carries.
unsigned packCoordinate(int value) {
    // 40000 becomes 32767 and -40000 becomes -32768; the cast through uint16 keeps the
    // two's-complement bits, so -1 packs as 0xFFFF and a receiver reading the word as signed gets
    // it back.
    const int limited = std::clamp<int>(value, std::numeric_limits<std::int16_t>::min(),
                                        std::numeric_limits<std::int16_t>::max());
    return unsigned(std::uint16_t(std::int16_t(limited)));
}

LPARAM packedPosition(QPoint at) {
    return MAKELPARAM(packCoordinate(at.x()), packCoordinate(at.y()));
}

// The nearest widget of a window of the layer at or above widget; none when there is none.
QWidget* nearestWindowWidget(QWidget* widget) {
    // Climbs through plain widgets inside a window to the first one FromHandle resolves, that is,
    // one with a WindowBridge.
    while (widget && !CWnd::FromHandle(widget))
        widget = widget->parentWidget();
    return widget;
}

// The window whose client area lies under the pointer; none over a window's frame or menu bar,
// or over no window of the layer.
CWnd* windowUnderPointer(QPoint global) {
    QWidget* widget = nearestWindowWidget(QApplication::widgetAt(global));
    CWnd* wnd = CWnd::FromHandle(widget);
    // Only the client widget counts, so the pointer over a dialog's frame or menu bar finds no
    // window.
    return wnd && wnd->clientWidget() == widget ? wnd : nullptr;
}

void deleteWidget(QWidget* widget) {
    if (!widget)
        return;
    auto* bridge = dynamic_cast<WindowBridge*>(widget);
    if (bridge)
        bridge->release();
    // A widget in the middle of one of its own events is hidden and left to deleteLater, since
    // deleting it now would free it under the handler still running.
    if (bridge && bridge->inEvent()) {
        widget->hide();
        widget->deleteLater();
    } else {
        delete widget;
    }
}

} // namespace

bool WindowBridge::deliver(QWidget* widget, QEvent* event) {
    if (!m_owner)
        return false;
    // The count is raised around the call, so a delivery that nests inside another keeps the count
    // above zero until the outer one ends.
    ++m_eventDepth;
    const bool consumed = m_owner->deliverQtEvent(widget, event);
    --m_eventDepth;
    return consumed;
}

// The widgets go first while the object is whole; the child objects are not deleted, only
// orphaned, so their own destruction later does not touch this window's vector.
CWnd::~CWnd() {
    DestroyWindow();
    detachFromParent();
    for (CWnd* child : m_children)
        child->m_parent = nullptr;
}

BOOL CWnd::Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect,
                  CWnd* parent, UINT id, void* createParams) {
    // A second Create on a live window fails and changes nothing.
    if (m_hWnd)
        return FALSE;
    const CRect area(rect);
    CREATESTRUCT cs;
    cs.lpCreateParams = createParams;
    cs.hwndParent = parent ? parent->m_hWnd : nullptr;
    cs.x = area.left;
    cs.y = area.top;
    cs.cx = area.Width();
    cs.cy = area.Height();
    cs.style = LONG(style);
    cs.lpszName = windowName;
    cs.lpszClass = className;

    m_style = style;
    m_id = int(id);
    m_text = windowName;
    m_erasePending = TRUE;
    // Attaching before the widgets and WM_CREATE means the children list already holds this window
    // in its creation handlers; the parent's client widget, not its frame, becomes the Qt parent.
    attachToParent(parent);
    const Widgets widgets = CreateWidgets(parent ? parent->m_client : nullptr, cs);
    m_hWnd = widgets.frame;
    m_client = widgets.client ? widgets.client : widgets.frame;
    // Only a child gets the rectangle; a top-level window keeps the size and place Qt gives it.
    if (parent)
        m_hWnd->setGeometry(area.left, area.top, area.Width(), area.Height());
    PresentText();

    // A result of -1 from the handlers undoes the window again.
    if (SendMessage(WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow();
        return FALSE;
    }
    if (style & WS_VISIBLE)
        m_hWnd->show();
    return TRUE;
}

BOOL CWnd::DestroyWindow() {
    if (!m_hWnd)
        return FALSE;
    // Children go before the frame so each child window clears its own handle rather than have its
    // widget removed under it with the parent's; a copy is walked in case the list changes
    // meanwhile.
    for (CWnd* child : std::vector<CWnd*>(m_children))
        child->DestroyWindow();
    QWidget* frame = m_hWnd;
    QWidget* client = m_client;
    // The handles are cleared before deletion, so calls made during it see no window and
    // DestroyWindow returns FALSE.
    m_hWnd = nullptr;
    m_client = nullptr;
    if (client != frame) {
        if (auto* bridge = dynamic_cast<WindowBridge*>(client))
            bridge->release();
    }
    deleteWidget(frame);
    return TRUE;
}

CWnd* CWnd::FromHandle(HWND hWnd) {
    auto* bridge = dynamic_cast<WindowBridge*>(hWnd);
    return bridge ? bridge->owner() : nullptr;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // The guard pops even if WindowProc throws, so the stack always matches the nesting of sends.
    m_dispatching.push_back({message, wParam, lParam});
    struct Pop {
        std::vector<Dispatch>& stack;
        ~Pop() { stack.pop_back(); }
    } pop{m_dispatching};
    return WindowProc(message, wParam, lParam);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

namespace {

bool matches(const MessageMapEntry& entry, UINT message, WPARAM wParam, LPARAM lParam) {
    if (entry.message != message)
        return false;
    // A command matches on the notification code in the high word and the id in the low word, ids
    // compared as 16 bits; WM_NOTIFY compares the NMHDR's code and idFrom, and a null lParam never
    // matches.
    if (message == WM_COMMAND)
        return entry.code == HIWORD(wParam) && WORD(entry.id) == LOWORD(wParam);
    if (message == WM_NOTIFY) {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        return header && entry.code == header->code && WORD(entry.id) == WORD(header->idFrom);
    }
    return true;
}

} // namespace

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    // The class's own map is searched before its bases, and the first matching entry wins, so a
    // derived class overrides; each entry list ends at a null handler.
    for (const MessageMap* map = GetMessageMap(); map; map = map->base ? map->base() : nullptr) {
        for (const MessageMapEntry* entry = map->entries; entry && entry->handler; ++entry) {
            if (!matches(*entry, message, wParam, lParam))
                continue;
            // A CException pointer thrown by a handler is reported and deleted; WM_CREATE then
            // answers -1 so Create fails, and other messages answer 0.
            try {
                *result = entry->handler(this, wParam, lParam);
            } catch (CException* e) {
                // The framework's classes throw; the editor's handlers catch nothing.
                e->ReportError(MB_ICONSTOP | MB_OK);
                e->Delete();
                *result = message == WM_CREATE ? -1 : 0;
            }
            return TRUE;
        }
    }
    return FALSE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // When this call sits at exactly the depth of the message made from a Qt event, that message
    // went on to the default, and deliverQtEvent leaves the event to Qt; a default reached from a
    // nested send lies deeper and does not count.
    if (m_qtDeliveryDepth != 0 && m_dispatching.size() == m_qtDeliveryDepth)
        m_qtDefault = true;
    switch (message) {
    case WM_SETTEXT:
        m_text = reinterpret_cast<LPCTSTR>(lParam);
        PresentText();
        return TRUE;
    case WM_GETTEXT:
        // lParam here is a CString pointer, not a buffer, and the answer is the length.
        if (auto* text = reinterpret_cast<CString*>(lParam))
            *text = m_text;
        return m_text.GetLength();
    case WM_ERASEBKGND:
        // Only the clip box is filled; a null DC fills nothing but still reports the background as
        // erased.
        if (auto hdc = reinterpret_cast<HDC>(wParam)) {
            BorrowedDC dc(hdc);
            CRect area;
            dc.GetClipBox(area);
            dc.FillSolidRect(area, kWindowBackground);
        }
        return TRUE;
    case WM_SYSCOMMAND:
        // The low four bits of a system command are masked off; SC_CLOSE goes on to WM_CLOSE,
        // whose default destroys the window.
        if ((wParam & 0xFFF0) == SC_CLOSE)
            SendMessage(WM_CLOSE);
        return 0;
    case WM_CLOSE:
        DestroyWindow();
        return 0;
    case WM_SETICON: {
        // ICON_BIG goes to index 1 and any other value to index 0; only the big icon is shown on
        // the widget, and the previous icon is returned.
        const std::size_t which = wParam == ICON_BIG ? 1 : 0;
        HICON previous = std::exchange(m_icons[which], reinterpret_cast<HICON>(lParam));
        if (m_hWnd && which == 1)
            m_hWnd->setWindowIcon(m_icons[1] ? QIcon(QPixmap::fromImage(m_icons[1]->image))
                                             : QIcon());
        return reinterpret_cast<LRESULT>(previous);
    }
    default:
        return 0;
    }
}

LRESULT CWnd::Default() {
    if (m_dispatching.empty())
        return 0;
    // The entry is copied because DefWindowProc may send more messages and grow the vector.
    const Dispatch current = m_dispatching.back();
    return DefWindowProc(current.message, current.wParam, current.lParam);
}

const MessageMap* CWnd::GetThisMessageMap() {
    // The base map holds only the terminating entry and has no base, so the search ends here.
    static const MessageMapEntry entries[] = {{0, 0, 0, nullptr}};
    static const MessageMap map{nullptr, entries};
    return &map;
}

const MessageMap* CWnd::GetMessageMap() const {
    return GetThisMessageMap();
}

CWnd::Widgets CWnd::CreateWidgets(QWidget* parentClient, const CREATESTRUCT&) {
    auto* widget = new BridgedWidget<QWidget>(this, parentClient);
    return {widget, widget};
}

void CWnd::PresentText() {
    // Only a top-level widget shows the text as its title; a child's text stays in m_text unless
    // its class presents it.
    if (m_hWnd && m_hWnd->isWindow())
        m_hWnd->setWindowTitle(QString::fromWCharArray(m_text.GetString(), m_text.GetLength()));
}

void CWnd::NotifyParent(UINT code) {
    if (m_parent)
        m_parent->SendMessage(WM_COMMAND, MAKEWPARAM(unsigned(m_id), code),
                              reinterpret_cast<LPARAM>(m_hWnd));
}

bool CWnd::deliverQtEvent(QWidget* widget, QEvent* event) {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    switch (event->type()) {
    case QEvent::Paint:
        // Only the client widget paints through WM_PAINT; other widgets' paint events stay with
        // Qt.
        if (widget != m_client)
            return false;
        message = WM_PAINT;
        break;
    case QEvent::MouseMove: {
        if (widget != m_client)
            return false;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->buttons() != Qt::NoButton && !capturesWhilePressed()) {
            // Qt hands every move to the widget pressed until the release; a window without
            // the capture lets the move go to the window under the pointer instead.
            const QPoint global = mouse->globalPosition().toPoint();
            CWnd* under = windowUnderPointer(global);
            // A move over another window is sent to it in its client coordinates, a move over no
            // window is dropped, and either way the event is consumed here.
            if (under != this) {
                if (under)
                    under->SendMessage(WM_MOUSEMOVE, mouseFlags(*mouse),
                                       packedPosition(under->m_client->mapFromGlobal(global)));
                return true;
            }
        }
        message = WM_MOUSEMOVE;
        wParam = mouseFlags(*mouse);
        lParam = packedPosition(mouse->position().toPoint());
        break;
    }
    case QEvent::Close:
        // Only a top-level frame's close is taken; ignoring the event keeps Qt from closing it,
        // and the window closes only if SC_CLOSE's handling destroys it.
        if (widget != m_hWnd || !widget->isWindow())
            return false;
        event->ignore();
        SendMessage(WM_SYSCOMMAND, SC_CLOSE);
        return true;
    default:
        return false;
    }

    // The depth is one past the current stack because SendMessage pushes this message; saving the
    // outer values lets a Qt event delivered inside a handler, such as a repaint from
    // UpdateWindow, nest without disturbing the outer delivery.
    const std::size_t outerDepth = std::exchange(m_qtDeliveryDepth, m_dispatching.size() + 1);
    const bool outerDefault = std::exchange(m_qtDefault, false);
    SendMessage(message, wParam, lParam);
    const bool consumed = !m_qtDefault;
    m_qtDeliveryDepth = outerDepth;
    m_qtDefault = outerDefault;

    // The picture is copied to the widget only when the paint handler did the painting.
    if (consumed && message == WM_PAINT) {
        // The finished picture goes to the widget in one transfer.
        QPainter painter(widget);
        painter.drawImage(0, 0, m_paintPicture.image());
    }
    return consumed;
}

BOOL CWnd::takeErasePending() {
    // Returns the flag and clears it, so after an invalidation with erasing it reads TRUE once.
    return std::exchange(m_erasePending, FALSE);
}

void CWnd::SetWindowText(LPCTSTR text) {
    // Null text is sent as empty.
    SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : L""));
}

void CWnd::GetWindowText(CString& text) const {
    // The cast is needed because sending pushes onto the dispatch stack.
    const_cast<CWnd*>(this)->SendMessage(WM_GETTEXT, 0, reinterpret_cast<LPARAM>(&text));
}

int CWnd::GetWindowTextLength() const {
    CString text;
    GetWindowText(text);
    return text.GetLength();
}

CWnd* CWnd::GetDlgItem(int id) const {
    // Ids are compared as 16 bits, and children without a widget are skipped.
    for (CWnd* child : m_children)
        if (child->m_hWnd && WORD(child->m_id) == WORD(id))
            return child;
    return nullptr;
}

void CWnd::SetDlgItemText(int id, LPCTSTR text) {
    if (CWnd* item = GetDlgItem(id))
        item->SetWindowText(text);
}

int CWnd::GetDlgItemText(int id, CString& text) const {
    // Emptied first, so a missing item gives an empty text and 0.
    text.Empty();
    if (CWnd* item = GetDlgItem(id))
        item->GetWindowText(text);
    return text.GetLength();
}

void CWnd::GetClientRect(LPRECT rect) const {
    if (!rect)
        return;
    *rect = m_client ? RECT{0, 0, m_client->width(), m_client->height()} : RECT{};
}

void CWnd::GetWindowRect(LPRECT rect) const {
    if (!rect)
        return;
    if (!m_hWnd) {
        *rect = RECT{};
        return;
    }
    // A top-level widget's pos is already on the screen; a child's origin is mapped to the screen.
    const QPoint origin = m_hWnd->isWindow() ? m_hWnd->pos() : m_hWnd->mapToGlobal(QPoint(0, 0));
    *rect =
        RECT{origin.x(), origin.y(), origin.x() + m_hWnd->width(), origin.y() + m_hWnd->height()};
}

// The repaint flag is ignored; a child's coordinates are in its parent widget's pixels.
void CWnd::MoveWindow(int x, int y, int width, int height, BOOL) {
    if (m_hWnd)
        m_hWnd->setGeometry(x, y, width, height);
}

void CWnd::MoveWindow(LPCRECT rect, BOOL repaint) {
    if (rect)
        MoveWindow(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top,
                   repaint);
}

void CWnd::InvalidateRect(LPCRECT, BOOL erase) {
    // The erase request waits until takeErasePending reads it; update only schedules the paint.
    if (erase)
        m_erasePending = TRUE;
    if (m_client)
        m_client->update();
}

void CWnd::UpdateWindow() {
    if (m_client)
        m_client->repaint();
}

BOOL CWnd::ShowWindow(int command) {
    if (!m_hWnd)
        return FALSE;
    const BOOL wasVisible = m_hWnd->isVisible();
    // Any command other than SW_HIDE shows the window; the answer is whether it was visible
    // before.
    m_hWnd->setVisible(command != SW_HIDE);
    return wasVisible;
}

BOOL CWnd::IsWindowVisible() const {
    return m_hWnd && m_hWnd->isVisible();
}

BOOL CWnd::EnableWindow(BOOL enable) {
    if (!m_hWnd)
        return FALSE;
    // The answer is whether it was disabled before.
    const BOOL wasDisabled = !m_hWnd->isEnabled();
    m_hWnd->setEnabled(enable);
    return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const {
    return m_hWnd && m_hWnd->isEnabled();
}

CWnd* CWnd::SetFocus() {
    CWnd* previous = GetFocus();
    if (m_hWnd)
        m_hWnd->setFocus(Qt::OtherFocusReason);
    return previous;
}

CWnd* CWnd::GetFocus() {
    return FromHandle(nearestWindowWidget(QApplication::focusWidget()));
}

// Each of these hands the message being dispatched back to DefWindowProc through Default, so a
// mapped handler can pass it on.
int CWnd::OnCreate(LPCREATESTRUCT) {
    return int(Default());
}
void CWnd::OnPaint() {
    Default();
}
void CWnd::OnMouseMove(UINT, CPoint) {
    Default();
}
BOOL CWnd::OnEraseBkgnd(CDC*) {
    return BOOL(Default());
}
void CWnd::OnSysCommand(UINT, LPARAM) {
    Default();
}
HCURSOR CWnd::OnQueryDragIcon() {
    return reinterpret_cast<HCURSOR>(Default());
}
void CWnd::OnClose() {
    Default();
}

void CWnd::attachToParent(CWnd* parent) {
    // Attaching again to the same parent does nothing, so the creation order is kept.
    if (parent == m_parent)
        return;
    detachFromParent();
    m_parent = parent;
    if (parent)
        parent->m_children.push_back(this);
}

void CWnd::detachFromParent() {
    if (!m_parent)
        return;
    auto& siblings = m_parent->m_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    m_parent = nullptr;
}

// Handles that are no window's widget give null or FALSE.
HWND GetParent(HWND hWnd) {
    CWnd* wnd = CWnd::FromHandle(hWnd);
    return wnd && wnd->GetParent() ? wnd->GetParent()->m_hWnd : nullptr;
}

BOOL InvalidateRect(HWND hWnd, const RECT* rect, BOOL erase) {
    CWnd* wnd = CWnd::FromHandle(hWnd);
    if (!wnd)
        return FALSE;
    wnd->InvalidateRect(rect, erase);
    return TRUE;
}

BOOL GetClientRect(HWND hWnd, LPRECT rect) {
    CWnd* wnd = CWnd::FromHandle(hWnd);
    if (!wnd || !rect)
        return FALSE;
    wnd->GetClientRect(rect);
    return TRUE;
}
