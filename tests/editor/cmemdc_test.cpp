// The off-screen context over a screen-like target (a memory context) and a printing target.

#include "cmemdc.h"

#include <gtest/gtest.h>

namespace {

// Fills the whole target before each test, so any pixel the memory context copies back stands out
// from it.
constexpr COLORREF kMarker = RGB(7, 8, 9);
constexpr COLORREF kBackground = RGB(0x12, 0x34, 0x56);
constexpr COLORREF kInk = RGB(255, 0, 128);

class MemDCTest : public ::testing::Test {
protected:
    // Gives the target its own 300 x 280 bitmap, all marker. The background colour is what the
    // tests expect the off-screen bitmap to start with.
    void SetUp() override {
        target.CreateCompatibleDC(nullptr);
        targetBitmap.CreateBitmap(300, 280);
        previous = target.SelectObject(&targetBitmap);
        target.FillSolidRect(0, 0, 300, 280, kMarker);
        target.SetBkColor(kBackground);
    }
    // Puts the earlier bitmap back so targetBitmap is not selected into the context when the
    // members are destroyed.
    void TearDown() override { target.SelectObject(previous); }

    // Whether every target pixel of the area has the colour and every other one the marker.
    ::testing::AssertionResult targetShows(const CRect& area, COLORREF inside) {
        // Checks all 300 x 280 pixels and stops at the first mismatch, naming it. An empty area
        // means every pixel must still be the marker.
        for (int y = 0; y < 280; ++y)
            for (int x = 0; x < 300; ++x) {
                const COLORREF expected = area.PtInRect(CPoint(x, y)) ? inside : kMarker;
                if (target.GetPixel(x, y) != expected)
                    return ::testing::AssertionFailure() << "pixel " << x << "," << y;
            }
        return ::testing::AssertionSuccess();
    }

    CDC target;
    CBitmap targetBitmap;
    CBitmap* previous = nullptr;
};

} // namespace

TEST_F(MemDCTest, WholeViewAreaIsOneCopyAtTheEnd) {
    const CRect area(0, 0, 256, 256);
    {
        CMemDC dc(&target, &area);
        // The memory context has a handle of its own, not the target's.
        EXPECT_NE(dc.m_hDC, target.m_hDC);
        CRect box;
        dc.GetClipBox(&box);
        EXPECT_EQ(box, area); // a 256 x 256 bitmap at origin (0, 0)
        EXPECT_EQ(dc.GetWindowOrg(), CPoint(0, 0));
        // An untouched off-screen pixel starts in the target's background colour, not black or the
        // marker.
        EXPECT_EQ(dc.GetPixel(0, 0), kBackground);
        EXPECT_EQ(dc.GetPixel(255, 255), kBackground);
        dc.SetPixel(100, 100, kInk);
        // The target receives nothing before the end.
        EXPECT_TRUE(targetShows(CRect(), kMarker));
    }
    // Ending the scope copies the bitmap onto the target at the area, ink included.
    EXPECT_EQ(target.GetPixel(100, 100), kInk);
    // Resets the inked pixel so the whole area can be compared against a single colour.
    target.SetPixel(100, 100, kBackground);
    EXPECT_TRUE(targetShows(area, kBackground));
}

TEST_F(MemDCTest, OffsetAreaDrawsOntoItsOwnBitmapAndComesBackInPlace) {
    const CRect area(10, 20, 50, 60);
    {
        CMemDC dc(&target, &area);
        CRect box;
        dc.GetClipBox(&box);
        EXPECT_EQ(box, area);
        // The window origin is moved to the area's top-left corner, so drawing at the area's
        // logical coordinates lands at the bitmap's start.
        POINT corner{10, 20};
        dc.LPtoDP(&corner);
        EXPECT_EQ(CPoint(corner), CPoint(0, 0)); // (10, 20) is the bitmap's pixel (0, 0)
        POINT far{50, 60};
        dc.LPtoDP(&far);
        EXPECT_EQ(CPoint(far), CPoint(40, 40)); // 40 x 40 pixels
        dc.SetPixel(10, 20, kInk);
        // Drawing stays off-screen while dc lives.
        EXPECT_EQ(target.GetPixel(10, 20), kMarker);
    }
    EXPECT_EQ(target.GetPixel(10, 20), kInk);
    target.SetPixel(10, 20, kBackground);
    EXPECT_TRUE(targetShows(area, kBackground));
}

TEST_F(MemDCTest, NoAreaTakesTheTargetsClipBox) {
    { CMemDC dc(&target); }
    EXPECT_TRUE(targetShows(CRect(0, 0, 300, 280), kBackground));
}

TEST_F(MemDCTest, NothingDrawnLeavesTheBackgroundColour) {
    const CRect area(100, 50, 110, 58);
    { CMemDC dc(&target, &area); }
    EXPECT_TRUE(targetShows(area, kBackground));
}

TEST_F(MemDCTest, CopiesTheTargetsMappingModeAndExtents) {
    // Each logical unit becomes 2 x 2 device pixels on the target, and the memory context must
    // copy that mapping.
    target.SetMapMode(MM_ANISOTROPIC);
    target.SetWindowExt(1, 1);
    target.SetViewportExt(2, 2);
    const CRect area(0, 0, 20, 20); // 40 x 40 device pixels
    {
        CMemDC dc(&target, &area);
        EXPECT_EQ(dc.GetMapMode(), MM_ANISOTROPIC);
        EXPECT_EQ(dc.GetViewportExt(), CSize(2, 2));
        CRect box;
        dc.GetClipBox(&box);
        EXPECT_EQ(box, area);
        dc.FillSolidRect(5, 5, 1, 1, kInk); // device pixels (10, 10)..(11, 11)
    }
    // Back in MM_TEXT, the target's GetPixel reads device pixels directly.
    target.SetMapMode(MM_TEXT);
    EXPECT_EQ(target.GetPixel(10, 10), kInk);
    EXPECT_EQ(target.GetPixel(11, 11), kInk);
    EXPECT_EQ(target.GetPixel(12, 12), kBackground);
    EXPECT_EQ(target.GetPixel(39, 39), kBackground);
    // (40, 40) lies just past the 40 x 40 device pixels and keeps the marker.
    EXPECT_EQ(target.GetPixel(40, 40), kMarker);
}

TEST_F(MemDCTest, PrintingTargetIsDrawnStraightAndKeepsItsHandles) {
    // A printing target is drawn into directly: the context shares its handles and fills the area
    // at once rather than at the end.
    target.m_bPrinting = TRUE;
    HDC output = target.m_hDC;
    HDC attributes = target.m_hAttribDC;
    const CRect area(10, 20, 50, 60);
    {
        CMemDC dc(&target, &area);
        EXPECT_EQ(dc.m_hDC, output);
        EXPECT_EQ(dc.m_hAttribDC, attributes);
        EXPECT_TRUE(dc.m_bPrinting);
        EXPECT_TRUE(targetShows(area, kBackground)); // filled at once
        dc.SetPixel(11, 21, kInk);
        EXPECT_EQ(target.GetPixel(11, 21), kInk);
    }
    // Destroying the context leaves the target's handles as they were.
    EXPECT_EQ(target.m_hDC, output);
    EXPECT_EQ(target.m_hAttribDC, attributes);
    target.SetPixel(11, 21, kBackground);
    EXPECT_TRUE(targetShows(area, kBackground));
}
