#include "shown_frame.h"

#include <algorithm>
#include <cstring>

namespace {

// Left alive at the end of a run that did not forget it: by then Allegro may have shut down.
ShownFrame* current = nullptr;

} // namespace

ShownFrame::ShownFrame(BITMAP* frame, BITMAP* layer, BITMAP* target)
    : m_frame(frame), m_target(target),
      m_shown(create_bitmap_ex(bitmap_color_depth(frame), frame->w, frame->h)),
      m_frameRows(frame, DrawnRows::FrameSlot), m_layerRows(layer, DrawnRows::LayerSlot),
      m_targetRows(target, DrawnRows::TargetSlot),
      m_pixelBytes((bitmap_color_depth(frame) + 7) / 8), m_previous(frame->h),
      m_candidates(frame->h) {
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
        RowSpan band;
        for (int y = 0; y <= m_frame->h; ++y) {
            RowSpan differing = y < m_frame->h ? differingSpan(y) : RowSpan{};
            if (!differing.empty()) {
                top = top < 0 ? y : top;
                band.add(differing);
            } else if (top >= 0) {
                send(band.left, top, band.right, y - 1);
                top = -1;
                band = RowSpan{};
            }
        }
    }
    for (int y = 0; y < m_frame->h; ++y) {
        m_previous[y] = m_frameRows.drawn(y);
    }
    m_previousCopy = m_frameRows.copy();
    m_targetRows.forget();
}

void ShownFrame::clearFrame() {
    clear_bitmap(m_frame);
    m_frameRows.forget();
}

// What was drawn in the last frame may now be black; the level layer's copy can differ only
// where the layer was drawn into since its previous copy, when it went to the same place.
void ShownFrame::markCandidates() {
    for (int y = 0; y < m_frame->h; ++y) {
        m_candidates[y] = m_frameRows.drawn(y);
        m_candidates[y].add(m_previous[y]);
    }
    const DrawnRows::Copy& copy = m_frameRows.copy();
    if (copy.sameRectAs(m_previousCopy)) {
        markLayerChanges(copy);
    } else {
        markCopied(copy);
        markCopied(m_previousCopy);
    }
}

void ShownFrame::markCopied(const DrawnRows::Copy& copy) {
    if (copy.made) {
        for (int row = 0; row < copy.h; ++row) {
            m_candidates[copy.y + row].add(copy.x, copy.x + copy.w - 1);
        }
    }
}

void ShownFrame::markLayerChanges(const DrawnRows::Copy& copy) {
    for (int row = 0; row < copy.h; ++row) {
        const RowSpan& changed = copy.sourceRows[copy.sourceY + row];
        if (!changed.empty()) {
            int shift = copy.x - copy.sourceX;
            m_candidates[copy.y + row].add(std::max(changed.left, copy.sourceX) + shift,
                                           std::min(changed.right, copy.sourceX + copy.w - 1) +
                                               shift);
        }
    }
}

// The part of row y that differs from the window's picture; a row that something else drew
// into in the window is sent whole.
RowSpan ShownFrame::differingSpan(int y) const {
    if (m_targetRows.followed() && y < m_target->h && !m_targetRows.drawn(y).empty()) {
        return {0, m_frame->w - 1};
    }
    const RowSpan& candidate = m_candidates[y];
    if (candidate.empty()) {
        return {};
    }
    int from = candidate.left * m_pixelBytes;
    int to = (candidate.right + 1) * m_pixelBytes - 1;
    const unsigned char* now = m_frame->line[y];
    const unsigned char* shown = m_shown->line[y];
    if (std::memcmp(now + from, shown + from, to - from + 1) == 0) {
        return {};
    }
    while (now[from] == shown[from]) {
        ++from;
    }
    while (now[to] == shown[to]) {
        --to;
    }
    return {from / m_pixelBytes, to / m_pixelBytes};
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
