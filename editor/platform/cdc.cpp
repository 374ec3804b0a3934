/*
 * Implements the drawing context over DeviceContext handles. Output maps logical coordinates to
 * device pixels through m_hDC and writes into its Surface. Queries read m_hAttribDC, and setters
 * apply to both handles, which are one object after CreateCompatibleDC and Attach. The handle
 * functions at the end do the handle-level work, and several members delegate to them. The
 * destructor deletes whatever handle is still held, so a handle the caller keeps must be detached
 * first.
 */
#include "cdc.h"

#include "device_context.h"

#include <utility>

namespace {

// A rectangle given by corner and size may run either way; it covers the same pixels.
CRect normalised(RECT r) {
    // A rectangle running either way covers the same pixels; for example, {10, 10, 0, 0} becomes
    // {0, 0, 10, 10}.
    CRect result(r);
    result.NormalizeRect();
    return result;
}

void fillDevice(HDC hdc, const RECT& logical, COLORREF color) {
    // A null context draws nothing.
    if (hdc)
        hdc->surface().fill(normalised(hdc->toDevice(logical)), color);
}

} // namespace

CDC::~CDC() {
    DeleteDC();
}

BOOL CDC::CreateCompatibleDC(CDC*) {
    // Refuses while a context is held, so the one already held is never lost.
    if (m_hDC)
        return FALSE;
    m_hDC = new DeviceContext();
    // Both members share one object; DeleteDC sees this and deletes it only once.
    m_hAttribDC = m_hDC;
    return TRUE;
}

BOOL CDC::DeleteDC() {
    if (!m_hDC)
        return FALSE;
    HDC output = std::exchange(m_hDC, nullptr);
    HDC attributes = std::exchange(m_hAttribDC, nullptr);
    // The attribute handle is deleted separately only when it is a different object from the
    // output handle.
    if (attributes && attributes != output)
        ::DeleteDC(attributes);
    return ::DeleteDC(output);
}

BOOL CDC::Attach(HDC hDC) {
    // Refuses a null handle and never replaces one already held.
    if (m_hDC || !hDC)
        return FALSE;
    m_hDC = hDC;
    m_hAttribDC = hDC;
    return TRUE;
}

HDC CDC::Detach() {
    // Hands back the output handle without deleting it. Both members are cleared, so a later
    // DeleteDC or the destructor leaves the handle alone.
    m_hAttribDC = nullptr;
    return std::exchange(m_hDC, nullptr);
}

CBitmap* CDC::SelectObject(CBitmap* pBitmap) {
    if (!m_hDC || !pBitmap)
        return nullptr;
    // Gives the bitmap object for the handle that was selected before.
    return CBitmap::FromHandle(m_hDC->selectBitmap(pBitmap->m_hObject));
}

int CDC::GetClipBox(LPRECT lpRect) const {
    if (!m_hDC || !lpRect)
        return ERROR;
    Surface& surface = m_hDC->surface();
    *lpRect = normalised(m_hDC->toLogical(RECT{0, 0, surface.width(), surface.height()}));
    // A zero-sized surface reports NULLREGION.
    return CRect(lpRect).IsRectEmpty() ? NULLREGION : SIMPLEREGION;
}

int CDC::GetMapMode() const {
    return ::GetMapMode(m_hAttribDC);
}

int CDC::SetMapMode(int mode) {
    // The previous value is read from the attribute context before either handle changes.
    const int previous = GetMapMode();
    // When both members hold the same handle, it is simply set twice; the same holds for each
    // setter below.
    for (HDC hdc : {m_hDC, m_hAttribDC})
        if (hdc)
            hdc->setMapMode(mode);
    return previous;
}

CSize CDC::GetWindowExt() const {
    return m_hAttribDC ? m_hAttribDC->windowExt() : CSize();
}

CSize CDC::SetWindowExt(int cx, int cy) {
    const CSize previous = GetWindowExt();
    for (HDC hdc : {m_hDC, m_hAttribDC})
        if (hdc)
            hdc->setWindowExt(SIZE{cx, cy});
    return previous;
}

CSize CDC::GetViewportExt() const {
    return m_hAttribDC ? m_hAttribDC->viewportExt() : CSize();
}

CSize CDC::SetViewportExt(int cx, int cy) {
    const CSize previous = GetViewportExt();
    for (HDC hdc : {m_hDC, m_hAttribDC})
        if (hdc)
            hdc->setViewportExt(SIZE{cx, cy});
    return previous;
}

CPoint CDC::GetWindowOrg() const {
    return m_hAttribDC ? m_hAttribDC->windowOrg() : CPoint();
}

CPoint CDC::SetWindowOrg(int x, int y) {
    const CPoint previous = GetWindowOrg();
    for (HDC hdc : {m_hDC, m_hAttribDC})
        if (hdc)
            hdc->setWindowOrg(POINT{x, y});
    return previous;
}

CPoint CDC::GetViewportOrg() const {
    return m_hAttribDC ? m_hAttribDC->viewportOrg() : CPoint();
}

CPoint CDC::SetViewportOrg(int x, int y) {
    const CPoint previous = GetViewportOrg();
    for (HDC hdc : {m_hDC, m_hAttribDC})
        if (hdc)
            hdc->setViewportOrg(POINT{x, y});
    return previous;
}

void CDC::LPtoDP(LPPOINT points, int count) const {
    ::LPtoDP(m_hAttribDC, points, count);
}

void CDC::LPtoDP(LPRECT rect) const {
    if (rect && m_hAttribDC)
        *rect = m_hAttribDC->toDevice(*rect);
}

void CDC::DPtoLP(LPPOINT points, int count) const {
    ::DPtoLP(m_hAttribDC, points, count);
}

void CDC::DPtoLP(LPRECT rect) const {
    if (rect && m_hAttribDC)
        *rect = m_hAttribDC->toLogical(*rect);
}

COLORREF CDC::GetBkColor() const {
    return ::GetBkColor(m_hAttribDC);
}

COLORREF CDC::SetBkColor(COLORREF color) {
    const COLORREF previous = GetBkColor();
    for (HDC hdc : {m_hDC, m_hAttribDC})
        if (hdc)
            hdc->bkColor = color;
    return previous;
}

void CDC::FillRect(LPCRECT rect, CBrush* brush) {
    if (rect && brush)
        ::FillRect(m_hDC, rect, brush->m_hObject);
}

void CDC::FillSolidRect(LPCRECT rect, COLORREF color) {
    if (rect)
        fillDevice(m_hDC, *rect, color);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color) {
    // The corner and size become a rectangle whose right and bottom edges are excluded; for
    // example, (2, 3, 4, 5) gives {2, 3, 6, 8}.
    fillDevice(m_hDC, RECT{x, y, x + cx, y + cy}, color);
}

void CDC::Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight) {
    if (!rect)
        return;
    const CRect r(rect);
    Draw3dRect(r.left, r.top, r.Width(), r.Height(), topLeft, bottomRight);
}

// The top and left edges stop one short of the far corners, which the bottom and right edges
// then cover.
void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight) {
    // For x = 0, y = 0, cx = 4, cy = 3, the top edge covers x 0 to 2 and the left edge covers y 0
    // to 1. The right column x = 3 and the bottom row y = 2 then take the corners.
    FillSolidRect(x, y, cx - 1, 1, topLeft);
    FillSolidRect(x, y, 1, cy - 1, topLeft);
    FillSolidRect(x + cx - 1, y, 1, cy, bottomRight);
    FillSolidRect(x, y + cy - 1, cx, 1, bottomRight);
}

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int sourceX, int sourceY,
                 DWORD rop) {
    // Any raster operation other than SRCCOPY returns FALSE and draws nothing.
    if (!m_hDC || !source || !source->m_hDC || rop != SRCCOPY)
        return FALSE;
    // The size comes from the destination in device pixels. The source origin goes through the
    // source context's own mapping.
    const CRect dest = normalised(m_hDC->toDevice(RECT{x, y, x + width, y + height}));
    const POINT from = source->m_hDC->toDevice(POINT{sourceX, sourceY});
    m_hDC->surface().copyFrom(source->m_hDC->surface(), from.x, from.y, dest.left, dest.top,
                              dest.Width(), dest.Height());
    return TRUE;
}

COLORREF CDC::GetPixel(int x, int y) const {
    if (!m_hDC)
        return 0xFFFFFFFFu;
    const POINT p = m_hDC->toDevice(POINT{x, y});
    return m_hDC->surface().pixel(p.x, p.y);
}

COLORREF CDC::SetPixel(int x, int y, COLORREF color) {
    if (!m_hDC)
        return 0xFFFFFFFFu;
    const POINT p = m_hDC->toDevice(POINT{x, y});
    m_hDC->surface().setPixel(p.x, p.y, color);
    // Answers with the pixel read back after the write, so the result shows what the surface
    // actually stored.
    return m_hDC->surface().pixel(p.x, p.y);
}

BOOL DeleteDC(HDC hdc) {
    if (!hdc)
        return FALSE;
    // The object is freed; any CDC still holding this handle must not use it afterwards.
    delete hdc;
    return TRUE;
}

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    if (!hdc || !rect || !brush)
        return 0;
    // Only the brush's colour is used, through the same path as FillSolidRect.
    fillDevice(hdc, *rect, brush->color);
    return 1;
}

int GetMapMode(HDC hdc) {
    return hdc ? hdc->mapMode() : 0;
}

COLORREF GetBkColor(HDC hdc) {
    return hdc ? hdc->bkColor : 0xFFFFFFFFu;
}

BOOL LPtoDP(HDC hdc, LPPOINT points, int count) {
    if (!hdc || !points)
        return FALSE;
    // A count of zero or less converts nothing, yet the call still returns TRUE.
    for (int i = 0; i < count; ++i)
        points[i] = hdc->toDevice(points[i]);
    return TRUE;
}

BOOL DPtoLP(HDC hdc, LPPOINT points, int count) {
    if (!hdc || !points)
        return FALSE;
    for (int i = 0; i < count; ++i)
        points[i] = hdc->toLogical(points[i]);
    return TRUE;
}
