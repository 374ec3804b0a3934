#pragma once

#include <allegro.h>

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

    // Makes target show the picture of frame.
    void show(BITMAP* frame, BITMAP* target);

private:
    // The pixels of one row from left to right, both included; empty when left > right.
    struct Span {
        int left = 1;
        int right = 0;
        bool empty() const { return left > right; }
    };

    Span differing(BITMAP* frame, int y) const;
    void send(BITMAP* frame, BITMAP* target, int left, int top, int right, int bottom);

    BITMAP* m_copy;
    int m_pixelBytes;
    bool m_known = false;
};
