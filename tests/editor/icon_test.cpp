/*
 * Registers small XPM images as icon resources under the program's instance and checks which
 * LoadIconW calls find them and what the loaded icons hold. The first two tests share kTestIconId
 * and register it again each time, so neither depends on the other running first. The drawing test
 * selects a fresh 40 by 40 bitmap into a memory DC and reads pixels back after DrawIcon. The last
 * test inspects the handle's image directly rather than drawing it.
 */
#include "cdc.h"
#include "gdi_objects.h"
#include "icon.h"
#include "plinder_icon.h"
#include "resource.h"
#include "system_metrics.h"

#include <gtest/gtest.h>

namespace {

// clang-format off
const char* const kTwoColourXpm[] = {
    "2 2 2 1",
    "r c #FF0000",
    "b c #0000FF",
    "rb",
    "br",
};
// clang-format on

constexpr UINT kTestIconId = 9001;

// Only the exact registered id under the program's own instance handle loads: the next id and a
// null instance both give nullptr.
TEST(Icon, LoadsOnlyRegisteredResourcesOfTheProgram) {
    AfxRegisterIconResource(kTestIconId, kTwoColourXpm);
    EXPECT_NE(LoadIconW(AfxGetInstanceHandle(), MAKEINTRESOURCEW(kTestIconId)), nullptr);
    EXPECT_EQ(LoadIconW(AfxGetInstanceHandle(), MAKEINTRESOURCEW(kTestIconId + 1)), nullptr);
    EXPECT_EQ(LoadIconW(nullptr, MAKEINTRESOURCEW(kTestIconId)), nullptr);
}

TEST(Icon, DrawsAtTheStandardIconSize) {
    AfxRegisterIconResource(kTestIconId, kTwoColourXpm);
    HICON icon = LoadIconW(AfxGetInstanceHandle(), MAKEINTRESOURCEW(kTestIconId));
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, 40, 40);
    CBitmap* previous = dc.SelectObject(&bitmap);
    // The pixel checks below assume the 32-pixel icon size, so the test stops here if the metric
    // differs.
    ASSERT_EQ(GetSystemMetrics(SM_CXICON), 32);
    ASSERT_TRUE(DrawIcon(dc.GetSafeHdc(), 4, 2, icon));
    // The 2 by 2 image is stretched to 32 by 32, so each source pixel covers 16 by 16: (4,2) is
    // the red top-left cell, 16 to the right is blue, and (35,33) is the red bottom-right cell.
    // One pixel outside on either side keeps the bitmap's untouched black.
    EXPECT_EQ(dc.GetPixel(4, 2), RGB(255, 0, 0));
    EXPECT_EQ(dc.GetPixel(4 + 16, 2), RGB(0, 0, 255));
    EXPECT_EQ(dc.GetPixel(4 + 31, 2 + 31), RGB(255, 0, 0));
    EXPECT_EQ(dc.GetPixel(3, 2), RGB(0, 0, 0));
    EXPECT_EQ(dc.GetPixel(4 + 32, 2), RGB(0, 0, 0));
    // Reselecting the old bitmap means the bitmap is no longer in the DC when it is destroyed,
    // which happens before dc's destruction because it was declared later.
    dc.SelectObject(previous);
}

TEST(Icon, TheEditorsIconIsSixteenPixelsSquareOnBlack) {
    AfxRegisterIconResource(IDR_MAIN_ICON, kPlinderIconXpm);
    HICON icon = LoadIconW(AfxGetInstanceHandle(), MAKEINTRESOURCEW(IDR_MAIN_ICON));
    ASSERT_NE(icon, nullptr);
    // The image keeps the XPM's own 16 by 16 size, unlike the 32-pixel size DrawIcon paints at
    // above.
    EXPECT_EQ(icon->image.size(), QSize(16, 16));
    EXPECT_EQ(icon->image.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(icon->image.pixel(5, 1), qRgb(0xFF, 0xD8, 0x00));
}

} // namespace
