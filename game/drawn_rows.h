#pragma once

#include <allegro.h>

#include <algorithm>
#include <cstdint>
#include <vector>

template <int S> struct DrawnRowsHooks;

// The pixels of one row between left and right, both included; empty when left > right.
struct RowSpan {
    int left = 1;
    int right = 0;
    bool empty() const { return left > right; }
    void add(int from, int to) {
        if (from > to) {
            return;
        }
        bool none = empty();
        left = none ? from : std::min(left, from);
        right = none ? to : std::max(right, to);
    }
    void add(const RowSpan& other) { add(other.left, other.right); }
};

// Where Allegro has drawn into one memory bitmap since that was last forgotten, as a span of
// pixels in each row. Allegro's drawing reaches a memory bitmap's rows through the bitmap's
// bank switcher, except its sprite routines, which write the rows directly: the bitmap gets a
// bank switcher and a drawing table of its own that note what is drawn and then do what
// Allegro's own would. Calls whose rectangle is known (sprites, text, boxes, lines across or
// down, pixels, blits, clears) note that rectangle; any other call notes the whole of every row
// it writes. This holds for every Allegro call on the bitmap or on its sub-bitmaps; only writes
// by hand through the bitmap's line pointers are not seen.
//
// There is one tracker for each Slot at a time. A bitmap stays hooked after its tracker has gone
// and then draws as before; so it may be destroyed at any time.
class DrawnRows {
public:
    enum Slot { FrameSlot, LayerSlot, TargetSlot, SlotCount };

    // A straight copy from the copy source into this bitmap, seen as one operation.
    struct Copy {
        bool made = false;
        int sourceX = 0, sourceY = 0, x = 0, y = 0, w = 0, h = 0;
        std::vector<RowSpan> sourceRows; // drawn in the source since its previous copy
        bool sameRectAs(const Copy& other) const;
    };

    // Tracks bitmap in slot; all of it counts as drawn to begin with. A bitmap that is not a
    // memory bitmap of the slot's kind cannot be followed: then all of it counts as drawn
    // whenever asked.
    DrawnRows(BITMAP* bitmap, Slot slot);
    ~DrawnRows();
    DrawnRows(const DrawnRows&) = delete;
    DrawnRows& operator=(const DrawnRows&) = delete;

    // Whether this still follows bitmap (a new bitmap at the same address is not followed).
    bool follows(BITMAP* bitmap) const;
    // Whether drawing into the bitmap is seen at all.
    bool followed() const { return m_followed; }

    RowSpan drawn(int row) const { return m_followed ? m_rows[row] : wholeRow(); }
    RowSpan wholeRow() const { return {0, m_bitmap->w - 1}; }
    void forget();

    // While paused, drawing into the bitmap is not counted.
    void pause() { ++m_paused; }
    void resume() { --m_paused; }

    // The first straight copy from source's bitmap into this one in each frame is noted as a
    // Copy, together with what was drawn in the source since its previous copy, instead of as
    // drawing.
    void takeCopiesFrom(DrawnRows* source) { m_copySource = source; }
    const Copy& copy() const { return m_copy; }

private:
    template <int S> friend struct DrawnRowsHooks;

    void markRow(uintptr_t address);
    void markRect(BITMAP* bitmap, int x1, int y1, int x2, int y2);
    bool recordsCopy(BITMAP* source, BITMAP* dest, int sx, int sy, int dx, int dy, int w, int h);
    std::vector<RowSpan> takeRows();

    BITMAP* m_bitmap;
    Slot m_slot;
    bool m_followed;
    uintptr_t m_start = 0;
    uintptr_t m_pitch = 1;
    uintptr_t m_pixelBytes = 1;
    std::vector<RowSpan> m_rows;
    int m_paused = 0;
    DrawnRows* m_copySource = nullptr;
    Copy m_copy;
};
