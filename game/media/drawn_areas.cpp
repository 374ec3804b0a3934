/*
 * Records each drawing call of a frame with its clipped rectangle. At nextFrame these are compared
 * position by position with the last frame's calls to find, row by row, where the back buffer can
 * have changed. Redraws of the level layer gather per row until the layer is copied, so a repeated
 * copy adds only the spans that were redrawn. The last frame's areas are kept for clearing, with
 * black boxes reduced to their rings.
 */
#include "drawn_areas.h"

#include <algorithm>

namespace {

// The helpers number themselves from 1.
constexpr int kLayerCopy = 0;

} // namespace

// An empty span takes from as its left, and right grows by max: 10..20 followed by 5..12 gives
// 5..20.
void RowSpan::add(int from, int to) {
    if (from > to) {
        return;
    }
    left = empty() ? from : std::min(left, from);
    right = std::max(right, to);
}

DrawnAreas drawnAreas(0, 0, 0);

DrawnAreas::DrawnAreas(int width, int frameRows, int layerRows)
    : m_width(width), m_frameRows(frameRows), m_layer(layerRows), m_copiedLayer(layerRows),
      m_changeable(frameRows) {}

bool DrawnAreas::Noted::sameCall(const Noted& other) const {
    return helper == other.helper && args == other.args && text == other.text;
}

void DrawnAreas::frameDrawn(const DrawingCall& call, int x1, int y1, int x2, int y2) {
    note(call, clipped(x1, y1, x2, y2, m_frameRows), false);
}

void DrawnAreas::blackBoxDrawn(const DrawingCall& call, int x1, int y1, int x2, int y2) {
    note(call, clipped(x1, y1, x2, y2, m_frameRows), true);
}

void DrawnAreas::layerDrawn(int x1, int y1, int x2, int y2) {
    Area area = clipped(x1, y1, x2, y2, static_cast<int>(m_layer.size()));
    for (int y = area.top; y <= area.bottom; ++y) {
        m_layer[y].add(area.left, area.right);
    }
}

// The spans redrawn since the last copy move into this frame's copied spans and then start over.
// The copy is noted as one call covering the layer's rows at the top of the frame.
void DrawnAreas::layerCopied() {
    for (size_t y = 0; y < m_layer.size(); ++y) {
        m_copiedLayer[y].add(m_layer[y]);
        m_layer[y] = {};
    }
    int rows = static_cast<int>(m_layer.size());
    note(DrawingCall{kLayerCopy}, clipped(0, 0, m_width - 1, rows - 1, m_frameRows), false);
}

// The test is conservative: any overlap with a call already noted in this frame counts as drawn,
// even one inside a black box.
bool DrawnAreas::blackWithin(int x1, int y1, int x2, int y2) const {
    Area area = clipped(x1, y1, x2, y2, m_frameRows);
    if (!m_beganBlack || area.empty()) {
        return false;
    }
    for (size_t i = 0; i < m_callCount; ++i) {
        const Area& drawn = m_calls[i].area;
        if (drawn.left <= area.right && area.left <= drawn.right && drawn.top <= area.bottom &&
            area.top <= drawn.bottom) {
            return false;
        }
    }
    return true;
}

// One call inserted early in a frame shifts every later position, so all of them mismatch and add
// both frames' areas. The returned spans stay valid until the next call.
const std::vector<RowSpan>& DrawnAreas::nextFrame() {
    std::fill(m_changeable.begin(), m_changeable.end(), RowSpan{});
    // Calls in the same place of both frames' order, equal, draw the same pixels.
    bool layerCopiedAgain = false;
    for (size_t i = 0; i < std::max(m_callCount, m_lastCallCount); ++i) {
        const Noted* now = i < m_callCount ? &m_calls[i] : nullptr;
        const Noted* last = i < m_lastCallCount ? &m_lastCalls[i] : nullptr;
        if (now && last && now->sameCall(*last)) {
            layerCopiedAgain = layerCopiedAgain || now->helper == kLayerCopy;
            continue;
        }
        for (const Noted* noted : {now, last}) {
            if (noted) {
                addChangeable(noted->area);
            }
        }
    }
    // Two copies of the layer differ only where it was redrawn between them.
    if (layerCopiedAgain) {
        for (size_t y = 0; y < m_copiedLayer.size(); ++y) {
            // Copied-layer rows index frame rows directly, so the layer must not have more rows
            // than the frame.
            m_changeable[y].add(m_copiedLayer[y]);
        }
    }
    m_lastDrawn.clear();
    for (size_t i = 0; i < m_callCount; ++i) {
        noteDrawnArea(m_calls[i]);
    }
    m_calls.swap(m_lastCalls);
    m_lastCallCount = m_callCount;
    m_callCount = 0;
    std::fill(m_copiedLayer.begin(), m_copiedLayer.end(), RowSpan{});
    return m_changeable;
}

void DrawnAreas::note(const DrawingCall& call, Area area, bool blackInside) {
    if (m_callCount == m_calls.size()) {
        m_calls.emplace_back();
    }
    // Assigned in place, so that the texts reuse their storage from frame to frame.
    Noted& noted = m_calls[m_callCount++];
    noted.helper = call.helper;
    noted.args = call.args;
    noted.text.assign(call.text);
    noted.area = area;
    noted.blackInside = blackInside;
}

// Only clamps, so a rectangle wholly outside comes back empty: with width 512 and rows 513, (-5,
// 500, 600, 520) gives (0, 500, 511, 512).
Area DrawnAreas::clipped(int x1, int y1, int x2, int y2, int rows) const {
    return {std::max(x1, 0), std::max(y1, 0), std::min(x2, m_width - 1), std::min(y2, rows - 1)};
}

void DrawnAreas::addChangeable(const Area& area) {
    for (int y = area.top; y <= area.bottom; ++y) {
        m_changeable[y].add(area.left, area.right);
    }
}

// A black inside is left to its ring; the ring of the clipped box holds all of the ring shown.
void DrawnAreas::noteDrawnArea(const Noted& noted) {
    const Area& a = noted.area;
    if (a.empty()) {
        return;
    }
    // Boxes less than three pixels across either way have no inside and are kept whole. Otherwise
    // the top and bottom rows are kept, plus the side columns without their corners.
    if (!noted.blackInside || a.right - a.left < 2 || a.bottom - a.top < 2) {
        m_lastDrawn.push_back(a);
        return;
    }
    m_lastDrawn.push_back({a.left, a.top, a.right, a.top});
    m_lastDrawn.push_back({a.left, a.bottom, a.right, a.bottom});
    m_lastDrawn.push_back({a.left, a.top + 1, a.left, a.bottom - 1});
    m_lastDrawn.push_back({a.right, a.top + 1, a.right, a.bottom - 1});
}
