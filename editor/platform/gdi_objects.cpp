/*
 * Creates and frees the objects behind brush and bitmap handles. Each wrapper holds at most one
 * handle and refuses to create a second. A bitmap points back to its wrapper so that FromHandle
 * can find it.
 */
#include "gdi_objects.h"

#include "device_context.h"

BOOL CBrush::CreateSolidBrush(COLORREF color) {
    if (m_hObject)
        return FALSE;
    m_hObject = new BrushObject(color);
    return TRUE;
}

BOOL CBrush::DeleteObject() {
    if (!m_hObject)
        return FALSE;
    delete m_hObject;
    m_hObject = nullptr;
    return TRUE;
}

BOOL CBitmap::CreateCompatibleBitmap(CDC*, int width, int height) {
    return CreateBitmap(width, height);
}

BOOL CBitmap::CreateBitmap(int width, int height) {
    // A zero width or height is accepted; only negative sizes or a second creation fail.
    if (m_hObject || width < 0 || height < 0)
        return FALSE;
    m_hObject = new BitmapObject(width, height);
    m_hObject->wrapper = this;
    return TRUE;
}

BOOL CBitmap::DeleteObject() {
    // A bitmap still selected into a context is kept; the context must select another bitmap
    // before this one can be deleted.
    if (!m_hObject || m_hObject->selectedInto)
        return FALSE;
    delete m_hObject;
    m_hObject = nullptr;
    return TRUE;
}

int CBitmap::GetBitmap(BITMAP* info) const {
    if (!m_hObject || !info)
        return 0;
    info->bmWidth = m_hObject->surface.width();
    info->bmHeight = m_hObject->surface.height();
    // Rows take four bytes a pixel, matching the 32 bits in bmBitsPixel; for example, width 10
    // gives 40 bytes a row.
    info->bmWidthBytes = info->bmWidth * 4;
    return int(sizeof(BITMAP));
}

CBitmap* CBitmap::FromHandle(HBITMAP bitmap) {
    return bitmap ? bitmap->wrapper : nullptr;
}
