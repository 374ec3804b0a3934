/*
 * Implements the double-buffered context. The constructor either builds an off-screen bitmap with
 * the target's mapping and area, or borrows a printing target's handles. The destructor either
 * copies the bitmap back or gives those handles up.
 */
#include "cmemdc.h"

CMemDC::CMemDC(CDC* pDC, const CRect* pRect)
    : CDC(), m_savedBitmap(nullptr), m_targetDC(pDC), m_isMemDC(!pDC->m_bPrinting) {
    if (pRect)
        m_rect = *pRect;
    else
        pDC->GetClipBox(&m_rect);

    if (m_isMemDC) {
        CreateCompatibleDC(pDC);
        // The bitmap's size needs device units. The rect goes back to logical units after the
        // mapping is copied, so the window origin puts the area's top-left at the bitmap's origin.
        pDC->LPtoDP(&m_rect);
        m_offscreenBitmap.CreateCompatibleBitmap(pDC, m_rect.Width(), m_rect.Height());
        m_savedBitmap = SelectObject(&m_offscreenBitmap);
        SetMapMode(::GetMapMode(pDC->m_hAttribDC));
        // The mapping mode resets the extents, so they follow it.
        SetWindowExt(pDC->GetWindowExt());
        SetViewportExt(pDC->GetViewportExt());
        pDC->DPtoLP(&m_rect);
        SetWindowOrg(m_rect.left, m_rect.top);
    } else {
        m_bPrinting = pDC->m_bPrinting;
        m_hDC = pDC->m_hDC;
        m_hAttribDC = pDC->m_hAttribDC;
    }

    FillSolidRect(m_rect, ::GetBkColor(pDC->m_hAttribDC));
}

CMemDC::~CMemDC() {
    if (m_isMemDC) {
        m_targetDC->BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), this,
                           m_rect.left, m_rect.top, SRCCOPY);
        SelectObject(m_savedBitmap);
    } else {
        // The handles are the target's: the base must not delete them.
        m_hDC = nullptr;
        m_hAttribDC = nullptr;
    }
}
