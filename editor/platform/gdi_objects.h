#pragma once
// Brushes and bitmaps: each object owns its handle and deletes it with itself.

#include "wintypes.h"

class CDC;

struct BITMAP {
    LONG bmType = 0;
    LONG bmWidth = 0;
    LONG bmHeight = 0;
    LONG bmWidthBytes = 0;
    WORD bmPlanes = 1;
    WORD bmBitsPixel = 32;
    void* bmBits = nullptr;
};

class CBrush {
public:
    CBrush() = default;
    explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
    ~CBrush() { DeleteObject(); }
    CBrush(const CBrush&) = delete;
    CBrush& operator=(const CBrush&) = delete;

    BOOL CreateSolidBrush(COLORREF color);
    BOOL DeleteObject();
    operator HBRUSH() const { return m_hObject; }

    HBRUSH m_hObject = nullptr;
};

class CBitmap {
public:
    CBitmap() = default;
    ~CBitmap() { DeleteObject(); }
    CBitmap(const CBitmap&) = delete;
    CBitmap& operator=(const CBitmap&) = delete;

    // A 32-bit colour bitmap of the given size in pixels, black at first.
    BOOL CreateCompatibleBitmap(CDC* pDC, int width, int height);
    BOOL CreateBitmap(int width, int height);
    // Fails, and keeps the bitmap, while it is selected into a context.
    BOOL DeleteObject();
    int GetBitmap(BITMAP* info) const;
    operator HBITMAP() const { return m_hObject; }
    // The object that owns the handle, or null.
    static CBitmap* FromHandle(HBITMAP bitmap);

    HBITMAP m_hObject = nullptr;
};
