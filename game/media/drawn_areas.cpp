#include "drawn_areas.h"

#include <algorithm>

void RowSpan::add(int from, int to) {
    if (from > to) {
        return;
    }
    left = empty() ? from : std::min(left, from);
    right = std::max(right, to);
}

DrawnAreas drawnAreas(0, 0, 0);

DrawnAreas::DrawnAreas(int width, int frameRows, int layerRows)
    : m_width(width), m_frame(frameRows), m_lastFrame(frameRows), m_layer(layerRows),
      m_copiedLayer(layerRows), m_changeable(frameRows), m_lastDrawn(frameRows) {}

void DrawnAreas::frameDrawn(int x1, int y1, int x2, int y2) {
    note(m_frame, x1, y1, x2, y2);
}

void DrawnAreas::layerDrawn(int x1, int y1, int x2, int y2) {
    note(m_layer, x1, y1, x2, y2);
}

void DrawnAreas::layerCopied() {
    for (size_t y = 0; y < m_layer.size(); ++y) {
        m_copiedLayer[y].add(m_layer[y]);
        m_layer[y] = {};
    }
    m_copied = true;
}

const std::vector<RowSpan>& DrawnAreas::nextFrame() {
    RowSpan whole{0, m_width - 1};
    for (size_t y = 0; y < m_frame.size(); ++y) {
        m_changeable[y] = m_frame[y];
        m_changeable[y].add(m_lastFrame[y]);
        m_lastDrawn[y] = m_frame[y];
    }
    if (m_copied) {
        std::fill_n(m_lastDrawn.begin(), m_copiedLayer.size(), whole);
    }
    // Where both frames hold a copy of the layer, the copies differ only where it was redrawn.
    if (m_copied || m_lastCopied) {
        for (size_t y = 0; y < m_copiedLayer.size(); ++y) {
            m_changeable[y].add(m_copied && m_lastCopied ? m_copiedLayer[y] : whole);
        }
    }
    m_lastFrame.swap(m_frame);
    std::fill(m_frame.begin(), m_frame.end(), RowSpan{});
    std::fill(m_copiedLayer.begin(), m_copiedLayer.end(), RowSpan{});
    m_lastCopied = m_copied;
    m_copied = false;
    return m_changeable;
}

void DrawnAreas::note(std::vector<RowSpan>& rows, int x1, int y1, int x2, int y2) const {
    int last = std::min(y2, static_cast<int>(rows.size()) - 1);
    for (int y = std::max(y1, 0); y <= last; ++y) {
        rows[y].add(std::max(x1, 0), std::min(x2, m_width - 1));
    }
}
