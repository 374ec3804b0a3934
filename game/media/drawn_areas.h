#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

// The pixels of one row from left to right, both included; empty when left > right.
struct RowSpan {
    int left = 1;
    int right = 0;
    bool empty() const { return left > right; }
    void add(int from, int to);
    void add(const RowSpan& other) { add(other.left, other.right); }
};

// A rectangle by its corners, both included.
struct Area {
    int left = 1;
    int top = 1;
    int right = 0;
    int bottom = 0;
    bool empty() const { return left > right || top > bottom; }
};

// One call of a drawing helper on the back buffer, by the helper and what it was given. On a
// black back buffer, equal calls draw the same pixels while the datafile, the font and the
// palette stay.
struct DrawingCall {
    DrawingCall(int helper, std::array<int, 5> args = {}, std::string_view text = {})
        : helper(helper), args(args), text(text) {}
    int helper;
    std::array<int, 5> args;
    std::string_view text;
};

// What the drawing helpers drew and where, so that flip compares with the window's picture only
// where this frame's drawing calls differ from the last frame's (and, of the level layer's copy,
// the cells redrawn between the copies), and clears only what the frame may have left other
// than black.
class DrawnAreas {
public:
    DrawnAreas(int width, int frameRows, int layerRows);

    // A call that draws within the rectangle (corners included; clipped to the bitmap).
    void frameDrawn(const DrawingCall& call, int x1, int y1, int x2, int y2);
    // A call that leaves the rectangle's inside black and draws only its outermost ring.
    void blackBoxDrawn(const DrawingCall& call, int x1, int y1, int x2, int y2);
    void layerDrawn(int x1, int y1, int x2, int y2);
    // The whole level layer copied to the top of the back buffer.
    void layerCopied();

    // Per row of the back buffer, the span in which this frame can differ from the last one;
    // then the next frame begins.
    const std::vector<RowSpan>& nextFrame();
    // Where the frame ended by nextFrame may have left the back buffer other than black.
    const std::vector<Area>& lastDrawn() const { return m_lastDrawn; }

    // The back buffer is all black now, or what it holds is not known.
    void backBufferCleared() { m_beganBlack = true; }
    void backBufferUnknown() { m_beganBlack = false; }
    // True when the rectangle is not empty and surely black: the back buffer was cleared before
    // this frame, and no call of this frame has drawn there.
    bool blackWithin(int x1, int y1, int x2, int y2) const;

private:
    struct Noted {
        int helper = 0;
        std::array<int, 5> args{};
        std::string text;
        Area area;
        bool blackInside = false;
        bool sameCall(const Noted& other) const;
    };

    void note(const DrawingCall& call, Area area, bool blackInside);
    Area clipped(int x1, int y1, int x2, int y2, int rows) const;
    void addChangeable(const Area& area);
    void noteDrawnArea(const Noted& noted);

    int m_width;
    int m_frameRows;
    std::vector<Noted> m_calls; // of this frame: the first m_callCount
    size_t m_callCount = 0;
    std::vector<Noted> m_lastCalls;
    size_t m_lastCallCount = 0;
    std::vector<RowSpan> m_layer;       // since the layer's last copy
    std::vector<RowSpan> m_copiedLayer; // what the copies of this frame brought
    std::vector<RowSpan> m_changeable;
    std::vector<Area> m_lastDrawn;
    bool m_beganBlack = false;
};

// For the game's back buffer and level layer: makeDrawingBitmaps sizes it after them.
extern DrawnAreas drawnAreas;
