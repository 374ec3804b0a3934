#pragma once

#include "drawn_rows.h"

#include <allegro.h>

#include <vector>

// What the window shows, kept beside it, so that showing a frame sends only the parts of it that
// differ. A pixel can differ only where Allegro drew in this frame or the last one, where the
// level layer changed since its previous copy, or where something else drew into the window:
// only those parts are compared, the rest is known to be the same.
class ShownFrame {
public:
    ShownFrame(BITMAP* frame, BITMAP* layer, BITMAP* target);
    ~ShownFrame();
    ShownFrame(const ShownFrame&) = delete;
    ShownFrame& operator=(const ShownFrame&) = delete;

    // Whether this still stands for these three bitmaps.
    bool serves(BITMAP* frame, BITMAP* layer, BITMAP* target) const;

    // Makes the target show the frame's picture.
    void show();
    // Clears the frame to black for the next one.
    void clearFrame();

private:
    void markCandidates();
    void markCopied(const DrawnRows::Copy& copy);
    void markLayerChanges(const DrawnRows::Copy& copy);
    RowSpan differingSpan(int y) const;
    void send(int left, int top, int right, int bottom);

    BITMAP* m_frame;
    BITMAP* m_target;
    BITMAP* m_shown;
    DrawnRows m_frameRows;
    DrawnRows m_layerRows;
    DrawnRows m_targetRows;
    int m_pixelBytes;
    bool m_sendAll = true;
    std::vector<RowSpan> m_previous;
    DrawnRows::Copy m_previousCopy;
    std::vector<RowSpan> m_candidates;
};

// Shows the frame composed on frame in target and clears frame, through the ShownFrame of
// these bitmaps (made at the first call with them).
void showAndClear(BITMAP* frame, BITMAP* layer, BITMAP* target);

// Forgets the window's picture; called before the bitmaps are destroyed.
void forgetShownFrame();
