#pragma once

#include "drawn_areas.h"

#include <allegro.h>

#include <vector>

// A copy of the picture that the window shows, kept beside it so that showing a frame sends the
// window only the bands of rows that differ from it. What the window showed before this copy
// was made is not known: the first frame goes whole.
class ShownPicture {
public:
    // For frames of the size and colour depth of frame.
    explicit ShownPicture(BITMAP* frame);
    ~ShownPicture();
    ShownPicture(const ShownPicture&) = delete;
    ShownPicture& operator=(const ShownPicture&) = delete;

    // Makes target show the picture of frame, which can differ from the last one only within
    // the given span of each row. Without one span a row within the frame, the frame goes whole.
    void show(BITMAP* frame, BITMAP* target, const std::vector<RowSpan>& changeable);

private:
    RowSpan differing(BITMAP* frame, int y, RowSpan changeable) const;
    void send(BITMAP* frame, BITMAP* target, int left, int top, int right, int bottom);

    BITMAP* m_copy;
    int m_pixelBytes;
    bool m_known = false;
};
