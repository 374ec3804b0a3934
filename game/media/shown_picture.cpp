#include "shown_picture.h"

#include <algorithm>
#include <cstring>

namespace {

// Rows are skipped a block at a time with memcmp, many times faster than byte by byte.
constexpr int kBlock = 64;

// One span a row, each within the row.
bool fitsFrame(const std::vector<RowSpan>& spans, BITMAP* frame) {
    return spans.size() == static_cast<size_t>(frame->h) &&
           std::all_of(spans.begin(), spans.end(), [frame](const RowSpan& span) {
               return span.empty() || (span.left >= 0 && span.right < frame->w);
           });
}

} // namespace

ShownPicture::ShownPicture(BITMAP* frame)
    : m_copy(create_bitmap_ex(bitmap_color_depth(frame), frame->w, frame->h)),
      m_pixelBytes((bitmap_color_depth(frame) + 7) / 8) {}

ShownPicture::~ShownPicture() {
    if (m_copy) {
        destroy_bitmap(m_copy);
    }
}

void ShownPicture::show(BITMAP* frame, BITMAP* target, const std::vector<RowSpan>& changeable) {
    // Spans that do not fit the frame were made for another bitmap and tell nothing of this one.
    if (!m_known || !fitsFrame(changeable, frame)) {
        send(frame, target, 0, 0, frame->w - 1, frame->h - 1);
        m_known = m_copy != nullptr;
        return;
    }
    // Neighbouring rows that differ go as one band, as wide as their differing parts.
    int top = -1;
    RowSpan band;
    for (int y = 0; y <= frame->h; ++y) {
        RowSpan row = y < frame->h ? differing(frame, y, changeable[y]) : RowSpan{};
        if (!row.empty()) {
            top = top < 0 ? y : top;
            band.add(row);
        } else if (top >= 0) {
            send(frame, target, band.left, top, band.right, y - 1);
            top = -1;
            band = RowSpan{};
        }
    }
}

RowSpan ShownPicture::differing(BITMAP* frame, int y, RowSpan changeable) const {
    if (changeable.empty()) {
        return {};
    }
    const unsigned char* now = frame->line[y];
    const unsigned char* shown = m_copy->line[y];
    int from = changeable.left * m_pixelBytes;
    int to = (changeable.right + 1) * m_pixelBytes; // one past the last byte
    while (from < to && std::memcmp(now + from, shown + from, std::min(kBlock, to - from)) == 0) {
        from += kBlock;
    }
    if (from >= to) {
        return {};
    }
    while (now[from] == shown[from]) {
        ++from;
    }
    for (int n = std::min(kBlock, to - from); std::memcmp(now + to - n, shown + to - n, n) == 0;
         n = std::min(kBlock, to - from)) {
        to -= n;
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
