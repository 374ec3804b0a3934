/*
 * Implements the drawing context: a memory context owns a 1 x 1 stock bitmap and draws into
 * whichever bitmap is selected, while a window context draws into the window picture it was given.
 * Selection is tracked both ways, the context holding m_selected and the bitmap holding
 * selectedInto, and selectBitmap refuses a bitmap selected into another context. Coordinates pass
 * from window origin and extent to viewport origin and extent through MulDiv, which rounds.
 */
#include "device_context.h"

#include "gdi_objects.h"

#include <utility>

DeviceContext::DeviceContext() : m_stockBitmap(std::make_unique<CBitmap>()) {
    m_stockBitmap->CreateBitmap(1, 1);
    // The stock bitmap is marked as selected, so CBitmap::DeleteObject refuses it. The destructor
    // clears that mark before m_stockBitmap is destroyed, so the bitmap can then be deleted.
    m_selected = m_stockBitmap->m_hObject;
    m_selected->selectedInto = this;
}

DeviceContext::DeviceContext(Surface& windowPicture) : m_window(&windowPicture) {}

DeviceContext::~DeviceContext() {
    if (m_selected)
        m_selected->selectedInto = nullptr;
}

Surface& DeviceContext::surface() {
    // A window context has no bitmap. m_selected is read only in a memory context, where a bitmap
    // is always selected.
    return m_window ? *m_window : m_selected->surface;
}

HBITMAP DeviceContext::selectBitmap(HBITMAP bitmap) {
    if (!isMemory() || !bitmap || (bitmap->selectedInto && bitmap->selectedInto != this))
        return nullptr;
    // Selecting the bitmap that is already here passes the check and returns that same bitmap. Its
    // mark still ends up pointing at this context, because the mark is set after the old one is
    // cleared.
    HBITMAP previous = std::exchange(m_selected, bitmap);
    previous->selectedInto = nullptr;
    bitmap->selectedInto = this;
    return previous;
}

void DeviceContext::setMapMode(int mode) {
    m_mapMode = mode;
    // Changing the mode resets both extents to 1:1, so extents set under a scalable mode do not
    // carry over to another mode.
    m_windowExt = {1, 1};
    m_viewportExt = {1, 1};
}

// The extents mean something only in the scalable modes; elsewhere they stay 1:1.
void DeviceContext::setWindowExt(SIZE ext) {
    if (scalable() && ext.cx != 0 && ext.cy != 0)
        m_windowExt = ext;
}

void DeviceContext::setViewportExt(SIZE ext) {
    if (scalable() && ext.cx != 0 && ext.cy != 0)
        m_viewportExt = ext;
}

POINT DeviceContext::toDevice(POINT p) const {
    // Example: window origin (0,0), window extent (100,100), viewport extent (50,50) and viewport
    // origin (10,10). Logical x 7 gives MulDiv(7,50,100) = 4, which is 3.5 rounded away from zero,
    // and adding 10 gives 14.
    return {MulDiv(p.x - m_windowOrg.x, m_viewportExt.cx, m_windowExt.cx) + m_viewportOrg.x,
            MulDiv(p.y - m_windowOrg.y, m_viewportExt.cy, m_windowExt.cy) + m_viewportOrg.y};
}

POINT DeviceContext::toLogical(POINT p) const {
    return {MulDiv(p.x - m_viewportOrg.x, m_windowExt.cx, m_viewportExt.cx) + m_windowOrg.x,
            MulDiv(p.y - m_viewportOrg.y, m_windowExt.cy, m_viewportExt.cy) + m_windowOrg.y};
}

RECT DeviceContext::toDevice(RECT r) const {
    const POINT a = toDevice(POINT{r.left, r.top});
    const POINT b = toDevice(POINT{r.right, r.bottom});
    return {a.x, a.y, b.x, b.y};
}

RECT DeviceContext::toLogical(RECT r) const {
    const POINT a = toLogical(POINT{r.left, r.top});
    const POINT b = toLogical(POINT{r.right, r.bottom});
    return {a.x, a.y, b.x, b.y};
}
