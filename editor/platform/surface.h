#pragma once
// A 32-bit pixel buffer, the picture behind bitmaps and windows. Pixels are kept in Qt's
// 0xFFRRGGBB order so that a finished picture goes to a widget without conversion.

#include "wintypes.h"

#include <cstdint>
#include <vector>

class QImage;

class Surface {
public:
    Surface() = default;
    Surface(int width, int height);

    int width() const { return m_width; }
    int height() const { return m_height; }
    // Keeps nothing of the old picture; new pixels are black.
    void resize(int width, int height);

    COLORREF pixel(int x, int y) const;
    void setPixel(int x, int y, COLORREF color);
    // Fills the device rectangle, right and bottom excluded, clipped to the buffer.
    void fill(RECT area, COLORREF color);
    // Copies a block from another buffer, clipped to both.
    void copyFrom(const Surface& source, int sourceX, int sourceY, int destX, int destY, int width,
                  int height);

    // A view of the pixels for drawing on a widget; valid while the buffer is unchanged.
    QImage image() const;

private:
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }

    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint32_t> m_pixels;
};
