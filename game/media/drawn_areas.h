#pragma once

#include <vector>

// The pixels of one row from left to right, both included; empty when left > right.
struct RowSpan {
    int left = 1;
    int right = 0;
    bool empty() const { return left > right; }
    void add(int from, int to);
    void add(const RowSpan& other) { add(other.left, other.right); }
};

// Where the drawing helpers drew, so that flip compares only those parts of a frame with the
// window's picture (in the back buffer in this frame and the last, and in the level layer
// between its copies into the back buffer) and clears only what the frame drew.
class DrawnAreas {
public:
    DrawnAreas(int width, int frameRows, int layerRows);

    // Rectangles by their corners, both included; clipped to the bitmap.
    void frameDrawn(int x1, int y1, int x2, int y2);
    void layerDrawn(int x1, int y1, int x2, int y2);
    // The whole level layer copied to the top of the back buffer.
    void layerCopied();

    // Per row of the back buffer, the span in which this frame can differ from the last one;
    // then the next frame begins.
    const std::vector<RowSpan>& nextFrame();
    // Per row of the back buffer, the span that the frame ended by nextFrame drew into.
    const std::vector<RowSpan>& lastDrawn() const { return m_lastDrawn; }

private:
    void note(std::vector<RowSpan>& rows, int x1, int y1, int x2, int y2) const;

    int m_width;
    std::vector<RowSpan> m_frame;
    std::vector<RowSpan> m_lastFrame;
    std::vector<RowSpan> m_layer;       // since the layer's last copy
    std::vector<RowSpan> m_copiedLayer; // what the copies of this frame brought
    bool m_copied = false;
    bool m_lastCopied = false;
    std::vector<RowSpan> m_changeable;
    std::vector<RowSpan> m_lastDrawn;
};

// For the game's back buffer and level layer: makeDrawingBitmaps sizes it after them.
extern DrawnAreas drawnAreas;
