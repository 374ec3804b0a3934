/*
 * Opens and closes a paint pass over the window's own picture. BeginPaint sizes the window's paint
 * surface to its client area and wraps it in a new DeviceContext. When an erase is pending, it
 * also sends WM_ERASEBKGND. EndPaint deletes that context. CPaintDC lends the context to its CDC
 * base and detaches it before EndPaint, so the CDC destructor does not delete it too.
 */
#include "cpaintdc.h"

#include "cwnd.h"
#include "device_context.h"

CPaintDC::CPaintDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr) {
    Attach(BeginPaint(m_hWnd, &m_ps));
}

CPaintDC::~CPaintDC() {
    // Detached first, so the base destructor finds no handle and EndPaint alone deletes it.
    Detach();
    EndPaint(m_hWnd, &m_ps);
}

HDC BeginPaint(HWND hWnd, PAINTSTRUCT* ps) {
    CWnd* wnd = CWnd::FromHandle(hWnd);
    if (!wnd || !ps)
        return nullptr;
    CRect client;
    wnd->GetClientRect(client);
    Surface& picture = wnd->paintPicture();
    // The picture keeps its pixels between passes and is resized only when the client area
    // changed.
    if (picture.width() != client.Width() || picture.height() != client.Height())
        picture.resize(client.Width(), client.Height());
    ps->hdc = new DeviceContext(picture);
    // The whole client area is given as the area to paint.
    ps->rcPaint = client;
    ps->fErase = wnd->takeErasePending();
    // The window erases its background now; a FALSE answer leaves the erasing to the painter.
    if (ps->fErase)
        ps->fErase = !wnd->SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(ps->hdc));
    return ps->hdc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* ps) {
    if (!ps || !ps->hdc)
        return FALSE;
    delete ps->hdc;
    return TRUE;
}
