#include "shown_frame.h"

#include <algorithm>
#include <cstring>

namespace {

int bytesPerPixel(BITMAP* bitmap) {
    return (bitmap_color_depth(bitmap) + 7) / 8;
}

// Left alive at the end of a run that did not forget it: by then Allegro may have shut down.
ShownFrame* current = nullptr;

} // namespace

ShownFrame::ShownFrame(BITMAP* frame, BITMAP* layer, BITMAP* target)
    : m_frame(frame), m_target(target),
      m_shown(create_bitmap_ex(bitmap_color_depth(frame), frame->w, frame->h)),
      m_frameRows(frame, DrawnRows::FrameSlot), m_layerRows(layer, DrawnRows::LayerSlot),
      m_targetRows(target, DrawnRows::TargetSlot), m_rowBytes(frame->w * bytesPerPixel(frame)),
      m_previousRows(frame->h, 1), m_candidates(frame->h, 0) {
    m_frameRows.takeCopiesFrom(&m_layerRows);
}

ShownFrame::~ShownFrame() {
    if (m_shown) {
        destroy_bitmap(m_shown);
    }
}

bool ShownFrame::serves(BITMAP* frame, BITMAP* layer, BITMAP* target) const {
    return m_frameRows.follows(frame) && m_layerRows.follows(layer) && m_targetRows.follows(target);
}

void ShownFrame::show() {
    if (m_sendAll || !m_shown) {
        send(0, 0, m_frame->w - 1, m_frame->h - 1);
        m_sendAll = false;
    } else {
        markCandidates();
        // Neighbouring rows that differ go as one band, as wide as their differing parts.
        int top = -1;
        int left = 0;
        int right = 0;
        for (int y = 0; y <= m_frame->h; ++y) {
            int rowLeft = 0;
            int rowRight = 0;
            if (y < m_frame->h && m_candidates[y] && differingSpan(y, rowLeft, rowRight)) {
                left = top < 0 ? rowLeft : std::min(left, rowLeft);
                right = top < 0 ? rowRight : std::max(right, rowRight);
                top = top < 0 ? y : top;
            } else if (top >= 0) {
                send(left, top, right, y - 1);
                top = -1;
            }
        }
    }
    for (int y = 0; y < m_frame->h; ++y) {
        m_previousRows[y] = m_frameRows.drawn(y);
    }
    m_previousCopy = m_frameRows.copy();
    m_targetRows.forget();
}

void ShownFrame::clearFrame() {
    clear_bitmap(m_frame);
    m_frameRows.forget();
}

// A row drawn in the last frame may now be black; the level layer's copy can differ only in
// the rows of the layer drawn since its previous copy, when it went to the same place.
void ShownFrame::markCandidates() {
    bool targetFollowed = m_targetRows.followed();
    for (int y = 0; y < m_frame->h; ++y) {
        m_candidates[y] = m_frameRows.drawn(y) || m_previousRows[y] ||
                          (targetFollowed && y < m_target->h && m_targetRows.drawn(y));
    }
    const DrawnRows::Copy& copy = m_frameRows.copy();
    if (copy.sameRectAs(m_previousCopy)) {
        for (int row = 0; row < copy.h; ++row) {
            m_candidates[copy.y + row] |= copy.sourceRows[copy.sourceY + row];
        }
    } else {
        markCopiedRows(copy);
        markCopiedRows(m_previousCopy);
    }
}

void ShownFrame::markCopiedRows(const DrawnRows::Copy& copy) {
    if (copy.made) {
        std::fill_n(m_candidates.begin() + copy.y, copy.h, 1);
    }
}

// The first and last pixel of row y that differ from the window's picture; a row that
// something else drew into in the window is sent whole.
bool ShownFrame::differingSpan(int y, int& left, int& right) const {
    if (m_targetRows.followed() && y < m_target->h && m_targetRows.drawn(y)) {
        left = 0;
        right = m_frame->w - 1;
        return true;
    }
    const unsigned char* now = m_frame->line[y];
    const unsigned char* shown = m_shown->line[y];
    if (std::memcmp(now, shown, m_rowBytes) == 0) {
        return false;
    }
    int first = 0;
    while (now[first] == shown[first]) {
        ++first;
    }
    int last = m_rowBytes - 1;
    while (now[last] == shown[last]) {
        --last;
    }
    left = first / bytesPerPixel(m_frame);
    right = last / bytesPerPixel(m_frame);
    return true;
}

void ShownFrame::send(int left, int top, int right, int bottom) {
    int w = right - left + 1;
    int h = bottom - top + 1;
    m_targetRows.pause();
    blit(m_frame, m_target, left, top, left, top, w, h);
    m_targetRows.resume();
    if (m_shown) {
        blit(m_frame, m_shown, left, top, left, top, w, h);
    }
}

void showAndClear(BITMAP* frame, BITMAP* layer, BITMAP* target) {
    if (!current || !current->serves(frame, layer, target)) {
        delete current;
        current = new ShownFrame(frame, layer, target);
    }
    current->show();
    current->clearFrame();
}

void forgetShownFrame() {
    delete current;
    current = nullptr;
}
