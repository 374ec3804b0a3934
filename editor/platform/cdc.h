#pragma once
// The drawing context. Output goes through m_hDC; queries of the mapping and the colours read
// m_hAttribDC; settings change both. Coordinates are logical units of the context.

#include "gdi_objects.h"
#include "geometry.h"
#include "wintypes.h"

class CDC {
public:
    CDC() = default;
    // Deletes the context it holds, if any.
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // A memory context compatible with pDC (or with the screen when null), holding a 1 x 1
    // bitmap until another is selected.
    BOOL CreateCompatibleDC(CDC* pDC);
    BOOL DeleteDC();
    BOOL Attach(HDC hDC);
    HDC Detach();
    HDC GetSafeHdc() const { return m_hDC; }
    operator HDC() const { return m_hDC; }
    BOOL IsPrinting() const { return m_bPrinting; }

    // Selects a bitmap into a memory context; gives the bitmap selected before.
    CBitmap* SelectObject(CBitmap* pBitmap);

    int GetClipBox(LPRECT lpRect) const;

    int GetMapMode() const;
    int SetMapMode(int mode);
    CSize GetWindowExt() const;
    CSize SetWindowExt(int cx, int cy);
    CSize SetWindowExt(SIZE size) { return SetWindowExt(size.cx, size.cy); }
    CSize GetViewportExt() const;
    CSize SetViewportExt(int cx, int cy);
    CSize SetViewportExt(SIZE size) { return SetViewportExt(size.cx, size.cy); }
    CPoint GetWindowOrg() const;
    CPoint SetWindowOrg(int x, int y);
    CPoint SetWindowOrg(POINT point) { return SetWindowOrg(point.x, point.y); }
    CPoint GetViewportOrg() const;
    CPoint SetViewportOrg(int x, int y);
    void LPtoDP(LPPOINT points, int count = 1) const;
    void LPtoDP(LPRECT rect) const;
    void DPtoLP(LPPOINT points, int count = 1) const;
    void DPtoLP(LPRECT rect) const;

    COLORREF GetBkColor() const;
    COLORREF SetBkColor(COLORREF color);

    // Left and top edges included, right and bottom excluded.
    void FillRect(LPCRECT rect, CBrush* brush);
    void FillSolidRect(LPCRECT rect, COLORREF color);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
    // A one-pixel frame: the top and left edges in topLeft, the right and bottom in bottomRight.
    void Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight);
    void Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight);
    BOOL BitBlt(int x, int y, int width, int height, CDC* source, int sourceX, int sourceY,
                DWORD rop);
    COLORREF GetPixel(int x, int y) const;
    COLORREF GetPixel(POINT point) const { return GetPixel(point.x, point.y); }
    COLORREF SetPixel(int x, int y, COLORREF color);

    HDC m_hDC = nullptr;
    HDC m_hAttribDC = nullptr;
    BOOL m_bPrinting = FALSE;
};

// The same operations on handles.
BOOL DeleteDC(HDC hdc);
int FillRect(HDC hdc, const RECT* rect, HBRUSH brush);
int GetMapMode(HDC hdc);
COLORREF GetBkColor(HDC hdc);
BOOL LPtoDP(HDC hdc, LPPOINT points, int count);
BOOL DPtoLP(HDC hdc, LPPOINT points, int count);
