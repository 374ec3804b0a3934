/*
 * Sends frames to a target bitmap and keeps a copy of what it sent, so that later frames send only
 * the bands of rows that differ from that copy. show compares each row with the copy, merges
 * neighbouring differing rows into one rectangle, and blits that rectangle to both the target and
 * the copy.
 */
#include "shown_picture.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kBlock = 64;

} // namespace

ShownPicture::ShownPicture(BITMAP* frame)
    : m_copy(create_bitmap_ex(bitmap_color_depth(frame), frame->w, frame->h)),
      m_pixelBytes((bitmap_color_depth(frame) + 7) / 8) {}

ShownPicture::~ShownPicture() {
    if (m_copy) {
        destroy_bitmap(m_copy);
    }
}

void ShownPicture::show(BITMAP* frame, BITMAP* target) {
    if (!m_known) {
        send(frame, target, 0, 0, frame->w - 1, frame->h - 1);
        // When the copy could not be made, m_known stays false and every later frame is sent
        // whole.
        m_known = m_copy != nullptr;
        return;
    }
    // Neighbouring rows that differ go as one band, as wide as their differing parts.
    int top = -1;
    Span band;
    // y runs one past the last row so that a band reaching the bottom is still sent. Rows 5 to 7
    // with spans 10 to 20, 3 to 12 and 15 to 30 go as one rectangle from x 3 to 30.
    for (int y = 0; y <= frame->h; ++y) {
        Span row = y < frame->h ? differing(frame, y) : Span{};
        if (!row.empty()) {
            band = top < 0 ? row
                           : Span{std::min(band.left, row.left), std::max(band.right, row.right)};
            top = top < 0 ? y : top;
        } else if (top >= 0) {
            send(frame, target, band.left, top, band.right, y - 1);
            top = -1;
        }
    }
}

// Whole blocks are skipped with memcmp, which is many times faster than a loop over bytes.
ShownPicture::Span ShownPicture::differing(BITMAP* frame, int y) const {
    const unsigned char* now = frame->line[y];
    const unsigned char* shown = m_copy->line[y];
    int bytes = frame->w * m_pixelBytes;
    if (std::memcmp(now, shown, bytes) == 0) {
        return {};
    }
    int from = 0;
    // The row is known to differ, so the byte-by-byte scans after each block loop always stop
    // inside it.
    while (from + kBlock <= bytes && std::memcmp(now + from, shown + from, kBlock) == 0) {
        from += kBlock;
    }
    while (now[from] == shown[from]) {
        ++from;
    }
    int to = bytes;
    // Blocks are skipped from the end only while they stay clear of from. With 4-byte pixels, if
    // only bytes 4 to 7 differ, the span is pixel 1 to pixel 1.
    while (to - kBlock >= from &&
           std::memcmp(now + to - kBlock, shown + to - kBlock, kBlock) == 0) {
        to -= kBlock;
    }
    while (now[to - 1] == shown[to - 1]) {
        --to;
    }
    return {from / m_pixelBytes, (to - 1) / m_pixelBytes};
}

void ShownPicture::send(BITMAP* frame, BITMAP* target, int left, int top, int right, int bottom) {
    int w = right - left + 1;
    int h = bottom - top + 1;
    blit(frame, target, left, top, left, top, w, h);
    if (m_copy) {
        blit(frame, m_copy, left, top, left, top, w, h);
    }
}
