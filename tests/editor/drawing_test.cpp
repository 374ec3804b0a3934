// The drawing contexts over pixel buffers: fills, frames, copies and the coordinate mapping.

#include "framework.h"

#include <gtest/gtest.h>

namespace {

// Untouched pixels keep this colour, so any pixel a call changes shows up.
constexpr COLORREF kPaper = RGB(10, 20, 30);
constexpr COLORREF kInk = RGB(200, 100, 50);

// A memory context with its own bitmap, filled with paper.
class MemoryCanvas {
public:
    // Gives the context its own bitmap of the given size and fills it with paper.
    MemoryCanvas(int width, int height) {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateBitmap(width, height);
        previous = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, width, height, kPaper);
    }
    // Selects the earlier bitmap back before the bitmap member is destroyed, as members go in
    // reverse order.
    ~MemoryCanvas() { dc.SelectObject(previous); }

    CDC dc;
    CBitmap bitmap;
    CBitmap* previous = nullptr;
};

} // namespace

TEST(Drawing, FillRectIncludesLeftAndTopOnly) {
    MemoryCanvas canvas(16, 16);
    CBrush brush(kInk);
    // Covers x 2..5 and y 3..7. The right and bottom edges at x = 6 and y = 8 stay paper.
    const CRect area(2, 3, 6, 8);
    canvas.dc.FillRect(&area, &brush);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            EXPECT_EQ(canvas.dc.GetPixel(x, y), area.PtInRect(CPoint(x, y)) ? kInk : kPaper)
                << x << "," << y;
}

TEST(Drawing, Draw3dRectLightTopLeftDarkBottomRight) {
    MemoryCanvas canvas(12, 12);
    const COLORREF light = RGB(255, 255, 255);
    const COLORREF dark = RGB(0, 0, 0);
    // Covers pixels x 1..8 and y 2..9.
    const CRect frame(1, 2, 9, 10); // 8 x 8
    canvas.dc.Draw3dRect(&frame, light, dark);
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x) {
            COLORREF expected = kPaper;
            if (frame.PtInRect(CPoint(x, y))) {
                // The top row runs x 1..7 and the left column y 2..8. They stop one short, so the
                // far corners (8, 2) and (1, 9) are dark.
                const bool lightEdge = (y == 2 && x <= 7) || (x == 1 && y <= 8);
                // The right column x = 8 and bottom row y = 9 are dark over their full length.
                // Nothing else in the frame changes.
                const bool darkEdge = x == 8 || y == 9;
                if (darkEdge)
                    expected = dark;
                else if (lightEdge)
                    expected = light;
            }
            EXPECT_EQ(canvas.dc.GetPixel(x, y), expected) << x << "," << y;
        }
    }
}

TEST(Drawing, BitBltCopiesABlockClippedToBothBuffers) {
    MemoryCanvas source(8, 8);
    MemoryCanvas target(8, 8);
    source.dc.SetPixel(0, 0, kInk);
    source.dc.SetPixel(7, 7, kInk);
    target.dc.FillSolidRect(0, 0, 8, 8, RGB(1, 1, 1));
    // Only 4 x 4 of the 8 x 8 block fits at (4, 4). Source (0, 0) lands at (4, 4), while source
    // (7, 7) would reach (11, 11) and is dropped. (5, 5) and (7, 7) receive the source's paper,
    // and (3, 3) keeps its fill.
    EXPECT_TRUE(target.dc.BitBlt(4, 4, 8, 8, &source.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(target.dc.GetPixel(4, 4), kInk);
    EXPECT_EQ(target.dc.GetPixel(5, 5), kPaper);
    EXPECT_EQ(target.dc.GetPixel(7, 7), kPaper);
    EXPECT_EQ(target.dc.GetPixel(3, 3), RGB(1, 1, 1));
}

TEST(Drawing, WindowOriginAndExtentsMapLogicalToDevice) {
    MemoryCanvas canvas(64, 64);
    CDC& dc = canvas.dc;
    EXPECT_EQ(dc.GetMapMode(), MM_TEXT);
    dc.SetWindowExt(5, 5); // no effect in MM_TEXT
    EXPECT_EQ(dc.GetWindowExt(), CSize(1, 1));

    // Shifting the origin makes logical (10, 20) device (0, 0).
    dc.SetWindowOrg(10, 20);
    POINT p{10, 20};
    dc.LPtoDP(&p);
    EXPECT_EQ(CPoint(p), CPoint(0, 0));

    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(1, 1);
    // Each logical unit becomes 2 wide and 3 high: (10, 20, 15, 30) gives ((10 - 10) * 2, (20 -
    // 20) * 3, (15 - 10) * 2, (30 - 20) * 3) = (0, 0, 10, 30).
    dc.SetViewportExt(2, 3);
    CRect r(10, 20, 15, 30);
    dc.LPtoDP(&r);
    EXPECT_EQ(r, CRect(0, 0, 10, 30));
    dc.DPtoLP(&r);
    EXPECT_EQ(r, CRect(10, 20, 15, 30));

    // One logical unit at (11, 21) covers device x 2..3 and y 3..5, as the loop below expects.
    dc.FillSolidRect(11, 21, 1, 1, kInk);
    EXPECT_EQ(dc.GetPixel(11, 21), kInk);
    // Going back to MM_TEXT resets the viewport extent to 1 x 1.
    canvas.dc.SetMapMode(MM_TEXT);
    EXPECT_EQ(dc.GetViewportExt(), CSize(1, 1));
    // With origin zero, logical and device coordinates coincide, so GetPixel reads device pixels.
    dc.SetWindowOrg(0, 0);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(dc.GetPixel(x, y), (x >= 2 && x < 4 && y >= 3 && y < 6) ? kInk : kPaper);
}

TEST(Drawing, ClipBoxOfAMemoryContextIsItsBitmapInLogicalUnits) {
    MemoryCanvas canvas(40, 30);
    CRect box;
    EXPECT_EQ(canvas.dc.GetClipBox(&box), SIMPLEREGION);
    EXPECT_EQ(box, CRect(0, 0, 40, 30));
    // The clip box moves with the window origin: (0, 0, 40, 30) becomes (5, 7, 45, 37).
    canvas.dc.SetWindowOrg(5, 7);
    canvas.dc.GetClipBox(&box);
    EXPECT_EQ(box, CRect(5, 7, 45, 37));
}

TEST(Drawing, SelectObjectGivesThePreviousBitmapBack) {
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap first;
    CBitmap second;
    first.CreateBitmap(2, 2);
    second.CreateBitmap(3, 3);
    // A new memory context already holds a stock bitmap, and selecting it back at the end frees
    // both test bitmaps.
    CBitmap* stock = dc.SelectObject(&first);
    ASSERT_NE(stock, nullptr);
    EXPECT_EQ(dc.SelectObject(&second), &first);
    EXPECT_EQ(dc.SelectObject(stock), &second);
    // A bitmap no context holds can go.
    EXPECT_TRUE(first.DeleteObject());
}

TEST(Drawing, BackgroundColourStartsWhite) {
    MemoryCanvas canvas(1, 1);
    EXPECT_EQ(canvas.dc.GetBkColor(), RGB(255, 255, 255));
    EXPECT_EQ(canvas.dc.SetBkColor(kInk), RGB(255, 255, 255));
    // SetBkColor returns the earlier colour, and the new one is held on the attribute handle.
    EXPECT_EQ(GetBkColor(canvas.dc.m_hAttribDC), kInk);
}
