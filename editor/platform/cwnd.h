#pragma once
// A window: an id, a parent, a text, a client area, and messages dispatched synchronously
// through the message maps of its class. Each window is realised as a Qt widget, its handle.

#include "cstring.h"
#include "geometry.h"
#include "message_map.h"
#include "surface.h"
#include "wintypes.h"

#include <vector>

class QEvent;

class CWnd {
public:
    CWnd() = default;
    // Destroys the window, if it still exists.
    virtual ~CWnd();
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    // Creates the window: its widget, then WM_CREATE (a result of -1 destroys it again and
    // gives FALSE), then shows it when the style has WS_VISIBLE. A child's rectangle is in its
    // parent's client pixels.
    virtual BOOL Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect,
                        CWnd* parent, UINT id, void* createParams = nullptr);
    // Destroys the children's windows, then its own.
    virtual BOOL DestroyWindow();

    static CWnd* FromHandle(HWND hWnd);
    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }

    // Dispatches at once, on this thread, and gives the handler's result.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    void SetWindowText(LPCTSTR text);
    void GetWindowText(CString& text) const;
    int GetWindowTextLength() const;

    int GetDlgCtrlID() const { return m_id; }
    // The first child, in creation order, with the id.
    CWnd* GetDlgItem(int id) const;
    void SetDlgItemText(int id, LPCTSTR text);
    int GetDlgItemText(int id, CString& text) const;
    CWnd* GetParent() const { return m_parent; }

    void GetClientRect(LPRECT rect) const;
    void GetWindowRect(LPRECT rect) const;
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
    void MoveWindow(LPCRECT rect, BOOL repaint = TRUE);
    // Asks for a repaint of the whole client area (the rectangle is not kept apart).
    void InvalidateRect(LPCRECT rect, BOOL erase = TRUE);
    void Invalidate(BOOL erase = TRUE) { InvalidateRect(nullptr, erase); }
    // Paints at once what is waiting to be painted.
    void UpdateWindow();
    BOOL ShowWindow(int command);
    BOOL IsWindowVisible() const;
    BOOL EnableWindow(BOOL enable = TRUE);
    BOOL IsWindowEnabled() const;
    CWnd* SetFocus();
    static CWnd* GetFocus();
    DWORD GetStyle() const { return m_style; }

    // Defined with the message boxes: a modal box owned by this window; the caption defaults
    // to the application's name. Gives the button pressed.
    int MessageBox(LPCTSTR text, LPCTSTR caption = nullptr, UINT type = MB_OK);

    HWND m_hWnd = nullptr;

    // The widget that holds the children and shows the painting (for most windows the handle
    // itself; a dialog's client area lies below its menu bar).
    QWidget* clientWidget() const { return m_client; }
    // The picture that painting through CPaintDC draws into, as large as the client area.
    Surface& paintPicture() { return m_paintPicture; }
    // Translates a Qt event of the window's widgets into a message; true when consumed.
    bool deliverQtEvent(QWidget* widget, QEvent* event);
    // Children in creation order.
    const std::vector<CWnd*>& children() const { return m_children; }
    BOOL takeErasePending();

protected:
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Finds a handler in the message maps; FALSE when there is none.
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // The class's own handling of a message no map handles.
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Default handling of the message being dispatched.
    LRESULT Default();

    static const MessageMap* GetThisMessageMap();
    virtual const MessageMap* GetMessageMap() const;

    // The window's widgets: the frame (its handle) and the client area. The default is one
    // plain widget.
    struct Widgets {
        QWidget* frame = nullptr;
        QWidget* client = nullptr;
    };
    virtual Widgets CreateWidgets(QWidget* parentClient, const CREATESTRUCT& cs);
    // Shows the window's text on its widget.
    virtual void PresentText();
    // Whether the window keeps the pointer's moves while a button pressed on it is held, as
    // the controls that capture the mouse do. Other windows let each move go to the window
    // under the pointer.
    virtual bool capturesWhilePressed() const { return false; }
    // Tells the parent of a control's notification with WM_COMMAND.
    void NotifyParent(UINT code);
    const CString& windowText() const { return m_text; }
    void storeText(const CString& text) { m_text = text; }

    // Default handlers, for classes that route these messages and pass some on.
    int OnCreate(LPCREATESTRUCT cs);
    void OnPaint();
    void OnMouseMove(UINT flags, CPoint point);
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnSysCommand(UINT id, LPARAM lParam);
    HCURSOR OnQueryDragIcon();
    void OnClose();

private:
    struct Dispatch {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };

    void attachToParent(CWnd* parent);
    void detachFromParent();
    LRESULT dispatchGuarded(UINT message, WPARAM wParam, LPARAM lParam);

    CWnd* m_parent = nullptr;
    std::vector<CWnd*> m_children;
    QWidget* m_client = nullptr;
    int m_id = 0;
    DWORD m_style = 0;
    CString m_text;
    Surface m_paintPicture;
    BOOL m_erasePending = TRUE;
    std::vector<Dispatch> m_dispatching;
    // Depth of m_dispatching at which a Qt event is being delivered, and whether its handling
    // went on to the default (then Qt handles the event itself).
    std::size_t m_qtDeliveryDepth = 0;
    bool m_qtDefault = false;
    HICON m_icons[2] = {nullptr, nullptr};
};

// The same operations on handles.
HWND GetParent(HWND hWnd);
BOOL InvalidateRect(HWND hWnd, const RECT* rect, BOOL erase);
BOOL GetClientRect(HWND hWnd, LPRECT rect);
