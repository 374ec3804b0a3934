/*
 * Stores Surface's pixels as a row-major vector of 0xFFRRGGBB values, converting to and from
 * COLORREF's 0x00BBGGRR at each read and write. Reads outside the buffer give 0xFFFFFFFF and
 * writes outside it are dropped. fill and copyFrom clip their rectangles first, and image wraps
 * the vector without copying it.
 */
#include "surface.h"

#include <QImage>
#include <algorithm>

namespace {

// Swaps red and blue and sets full alpha: RGB(255, 0, 0), which is 0x000000FF, becomes 0xFFFF0000.
std::uint32_t toPixel(COLORREF c) {
    return 0xFF000000u | (std::uint32_t(GetRValue(c)) << 16) | (std::uint32_t(GetGValue(c)) << 8) |
           GetBValue(c);
}

// Drops the alpha byte and swaps red and blue back.
COLORREF toColor(std::uint32_t p) {
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

} // namespace

Surface::Surface(int width, int height) {
    resize(width, height);
}

void Surface::resize(int width, int height) {
    m_width = std::max(width, 0);
    m_height = std::max(height, 0);
    // The size_t product keeps width times height from overflowing int; toPixel(0) is opaque
    // black, 0xFF000000.
    m_pixels.assign(std::size_t(m_width) * std::size_t(m_height), toPixel(0));
}

COLORREF Surface::pixel(int x, int y) const {
    // 0xFFFFFFFF marks a point outside the buffer, a value that RGB never produces because its top
    // byte is always 0.
    return contains(x, y) ? toColor(m_pixels[std::size_t(y) * m_width + x]) : 0xFFFFFFFFu;
}

void Surface::setPixel(int x, int y, COLORREF color) {
    if (contains(x, y))
        m_pixels[std::size_t(y) * m_width + x] = toPixel(color);
}

void Surface::fill(RECT area, COLORREF color) {
    const int left = std::max<int>(area.left, 0);
    const int top = std::max<int>(area.top, 0);
    const int right = std::min<int>(area.right, m_width);
    const int bottom = std::min<int>(area.bottom, m_height);
    const std::uint32_t value = toPixel(color);
    // An empty or inverted area leaves right - left at or below zero, or top at or past bottom, so
    // nothing is written.
    for (int y = top; y < bottom; ++y)
        std::fill_n(m_pixels.begin() + std::ptrdiff_t(y) * m_width + left,
                    std::max(right - left, 0), value);
}

void Surface::copyFrom(const Surface& source, int sourceX, int sourceY, int destX, int destY,
                       int width, int height) {
    // Clip the block against the source, then against this buffer.
    if (sourceX < 0) {
        // Example: sourceX -3, width 10 and destX 5 become sourceX 0, width 7 and destX 8, so the
        // visible part lands where it would have.
        width += sourceX;
        destX -= sourceX;
        sourceX = 0;
    }
    if (sourceY < 0) {
        height += sourceY;
        destY -= sourceY;
        sourceY = 0;
    }
    if (destX < 0) {
        width += destX;
        sourceX -= destX;
        destX = 0;
    }
    if (destY < 0) {
        height += destY;
        sourceY -= destY;
        destY = 0;
    }
    // Cuts the block to what both buffers hold from the clipped origins; a negative result means
    // no overlap.
    width = std::min({width, source.m_width - sourceX, m_width - destX});
    height = std::min({height, source.m_height - sourceY, m_height - destY});
    if (width <= 0 || height <= 0)
        return;
    // Rows are copied through a temporary when a buffer copies onto itself.
    std::vector<std::uint32_t> row(static_cast<std::size_t>(width));
    // When a buffer copies onto itself downward, rows run from bottom to top so that no source row
    // is overwritten before it is read; the row buffer covers overlap within a row.
    const bool upward = &source == this && destY > sourceY;
    for (int i = 0; i < height; ++i) {
        const int r = upward ? height - 1 - i : i;
        auto from =
            source.m_pixels.begin() + std::ptrdiff_t(sourceY + r) * source.m_width + sourceX;
        std::copy_n(from, width, row.begin());
        std::copy_n(row.begin(), width,
                    m_pixels.begin() + std::ptrdiff_t(destY + r) * m_width + destX);
    }
}

QImage Surface::image() const {
    // The stride is four bytes per pixel, and Format_RGB32 ignores the alpha byte.
    return QImage(reinterpret_cast<const uchar*>(m_pixels.data()), m_width, m_height, m_width * 4,
                  QImage::Format_RGB32);
}
