#pragma once
// The objects behind the drawing handles: a drawing context (HDC), a bitmap (HBITMAP) and a
// brush (HBRUSH). A context draws into a window's picture or into the bitmap selected into it,
// and converts between its logical units and device pixels.

#include "surface.h"
#include "wintypes.h"

#include <memory>

class CBitmap;
class DeviceContext;

class BitmapObject {
public:
    BitmapObject(int width, int height) : surface(width, height) {}

    Surface surface;
    DeviceContext* selectedInto = nullptr;
    CBitmap* wrapper = nullptr; // the framework object that owns this bitmap
};

class BrushObject {
public:
    explicit BrushObject(COLORREF c) : color(c) {}

    COLORREF color;
};

class DeviceContext {
public:
    // A memory context; it starts with its own 1 x 1 bitmap selected.
    DeviceContext();
    // A context that draws into a window's picture.
    explicit DeviceContext(Surface& windowPicture);
    ~DeviceContext();
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;

    bool isMemory() const { return m_window == nullptr; }
    Surface& surface();
    // Selects a bitmap into a memory context and gives the one selected before, or null when
    // the bitmap cannot be selected here.
    HBITMAP selectBitmap(HBITMAP bitmap);

    int mapMode() const { return m_mapMode; }
    void setMapMode(int mode);
    SIZE windowExt() const { return m_windowExt; }
    void setWindowExt(SIZE ext);
    SIZE viewportExt() const { return m_viewportExt; }
    void setViewportExt(SIZE ext);
    POINT windowOrg() const { return m_windowOrg; }
    void setWindowOrg(POINT org) { m_windowOrg = org; }
    POINT viewportOrg() const { return m_viewportOrg; }
    void setViewportOrg(POINT org) { m_viewportOrg = org; }

    POINT toDevice(POINT logical) const;
    POINT toLogical(POINT device) const;
    RECT toDevice(RECT logical) const;
    RECT toLogical(RECT device) const;

    COLORREF bkColor = RGB(255, 255, 255);

private:
    bool scalable() const { return m_mapMode == MM_ANISOTROPIC || m_mapMode == MM_ISOTROPIC; }

    Surface* m_window = nullptr;
    std::unique_ptr<CBitmap> m_stockBitmap;
    HBITMAP m_selected = nullptr;
    int m_mapMode = MM_TEXT;
    SIZE m_windowExt{1, 1};
    SIZE m_viewportExt{1, 1};
    POINT m_windowOrg{0, 0};
    POINT m_viewportOrg{0, 0};
};
