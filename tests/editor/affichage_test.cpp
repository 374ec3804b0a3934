// The map view inside a parent window shaped like the editor's dialog: a frame with id -1
// first, then a second control with id -1, then the view at (24, 24)-(280, 280).

#include "affichage.h"
#include "map_cells.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Only the view's placement in the dialog. The mouse positions in the tests are in the view's
// client coordinates, which start at 0.
constexpr int kViewLeft = 24;
constexpr int kViewTop = 24;

// A COLORREF holds red in its low byte, so rgb(0x00FF00) is green and rgb(0x0000FF) is red.
QRgb rgb(COLORREF c) {
    return qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
}

class AffichageTest : public ::testing::Test {
protected:
    // The group box is created before the label, and both use the static id, so the tests can tell
    // which of the two receives the status. The view is 256 pixels square: 32 cells of 8 pixels.
    void SetUp() override {
        ASSERT_TRUE(dialog.Create(nullptr, L"plinder", WS_POPUP | WS_CAPTION, CRect(0, 0, 482, 306),
                                  nullptr, 0));
        ASSERT_TRUE(frame.Create(L"Map", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, CRect(9, 0, 297, 293),
                                 &dialog, UINT(IDC_STATIC)));
        ASSERT_TRUE(
            label.Create(L"Level", WS_CHILD | WS_VISIBLE, CRect(306, 13, 333, 26), &dialog));
        ASSERT_TRUE(view.Create(L"", WS_CHILD | WS_VISIBLE | SS_NOTIFY,
                                CRect(kViewLeft, kViewTop, kViewLeft + 256, kViewTop + 256),
                                &dialog, 150));
        dialog.ShowWindow(SW_SHOW);
    }

    CString caption() const {
        CString text;
        dialog.GetWindowText(text);
        return text;
    }
    CString status() const {
        CString text;
        frame.GetWindowText(text);
        return text;
    }
    // A reference into the flat cell array at the current level's cell, so a test can set a cell
    // before drawing or read what a move wrote.
    std::int8_t& cell(int x, int y) { return view.m_cells[cellIndex(view.m_curLevel, x, y)]; }
    // Posts nothing: the message goes straight to the view, with flags as the key state and x, y
    // packed into LPARAM.
    void move(UINT flags, int x, int y) {
        view.SendMessage(WM_MOUSEMOVE, flags, MAKELPARAM(unsigned(x), unsigned(y)));
    }
    // What the widget shows after its repaint.
    QImage shown() {
        // The invalidation comes first so the grab shows the current cells. The conversion makes
        // every pixel opaque and comparable with qRgb.
        view.InvalidateRect(nullptr, TRUE);
        return view.m_hWnd->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    CWnd dialog;
    CButton frame;
    CStatic label;
    Affichage view;
};

} // namespace

TEST_F(AffichageTest, FreshViewIsEmptyAndCaptionNamesUntitled) {
    EXPECT_EQ(caption(), L"Plinder - untitled.bin");
    EXPECT_EQ(view.m_curLevel, 0);
    EXPECT_EQ(view.m_curTile, 1);
    EXPECT_FALSE(view.m_modified);
    EXPECT_EQ(view.m_fileName, L"untitled.bin");
    EXPECT_EQ(view.m_colors.size(), 16u);
    for (int i = 0; i < kCellCount; ++i)
        ASSERT_EQ(view.m_cells[i], 0) << i;
    CRect client;
    view.GetClientRect(&client);
    EXPECT_EQ(client, CRect(0, 0, 256, 256));
}

// In each 8-pixel cell, columns 0..6 of the top row and rows 0..6 of the left column are white.
// The last row and column, and the inside of a value-0 cell, are black. So (8, 8) is white, (15,
// 8) black and (9, 9) black.
TEST_F(AffichageTest, FreshViewPaintsBlackCellsInWhiteAndBlackFrames) {
    const QImage picture = shown();
    ASSERT_EQ(picture.size(), QSize(256, 256));
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            const int cx = x % 8;
            const int cy = y % 8;
            QRgb expected = qRgb(0, 0, 0);
            if (cx != 7 && cy != 7 && (cx == 0 || cy == 0))
                expected = qRgb(255, 255, 255);
            ASSERT_EQ(picture.pixel(x, y), expected) << x << "," << y;
        }
    }
}

// Cell (3, 7) spans pixels 24..31 by 56..63. Its inside, offsets 1..6, takes value 5's green.
TEST_F(AffichageTest, CellOfValueFiveIsGreenInsideItsFrame) {
    cell(3, 7) = 5;
    const QImage picture = shown();
    const int left = 3 * 8;
    const int top = 7 * 8;
    EXPECT_EQ(picture.pixel(left, top), qRgb(255, 255, 255));
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(picture.pixel(left + i, top), qRgb(255, 255, 255)) << i;
        EXPECT_EQ(picture.pixel(left, top + i), qRgb(255, 255, 255)) << i;
    }
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(picture.pixel(left + 7, top + i), qRgb(0, 0, 0)) << i;
        EXPECT_EQ(picture.pixel(left + i, top + 7), qRgb(0, 0, 0)) << i;
    }
    for (int y = 1; y < 7; ++y)
        for (int x = 1; x < 7; ++x)
            EXPECT_EQ(picture.pixel(left + x, top + y), rgb(0x00FF00)) << x << "," << y;
    // The neighbour keeps its black inside.
    EXPECT_EQ(picture.pixel(left + 8 + 3, top + 3), qRgb(0, 0, 0));
}

// Values 0..15 draw their m_colors entry. The values 16, -1 and 127 draw black. Offset (3, 3) lies
// inside each cell's frame.
TEST_F(AffichageTest, EveryTableValueShowsItsColourAndOthersBlack) {
    for (int value = 0; value < 16; ++value)
        cell(value, 0) = std::int8_t(value);
    cell(16, 0) = 16;
    cell(17, 0) = -1;
    cell(18, 0) = 127;
    const QImage picture = shown();
    for (int value = 0; value < 16; ++value)
        EXPECT_EQ(picture.pixel(value * 8 + 3, 3), rgb(view.m_colors.at(std::int8_t(value))))
            << value;
    for (int x : {16, 17, 18})
        EXPECT_EQ(picture.pixel(x * 8 + 3, 3), qRgb(0, 0, 0)) << x;
    EXPECT_EQ(picture.pixel(1 * 8 + 3, 3), qRgb(0xFF, 0xAA, 0x00)); // orange
    EXPECT_EQ(picture.pixel(2 * 8 + 3, 3), qRgb(0x00, 0xAA, 0xFF)); // blue
}

// Drawing reads only m_curLevel's cells, so a cell set on map 6 shows once m_curLevel is 6.
TEST_F(AffichageTest, PaintingShowsTheCurrentMap) {
    view.m_cells[cellIndex(6, 0, 0)] = 5;
    EXPECT_EQ(shown().pixel(3, 3), qRgb(0, 0, 0));
    view.m_curLevel = 6;
    EXPECT_EQ(shown().pixel(3, 3), rgb(0x00FF00));
}

// Position 27, 60 divides by 8 into cell 3, 7. The shown level is m_curLevel + 1.
TEST_F(AffichageTest, MovingWithNothingHeldOnlyShowsTheCell) {
    move(0, 27, 60);
    EXPECT_EQ(status(), L"Level 1 - Tile(3,7):0");
    EXPECT_EQ(caption(), L"Plinder - untitled.bin");
    EXPECT_FALSE(view.m_modified);
    EXPECT_EQ(cell(3, 7), 0);
    CString other;
    label.GetWindowText(other);
    // The label, made after the frame with the same id, keeps its own text.
    EXPECT_EQ(other, L"Level"); // only the first control with id -1
}

// 255, 255 is cell 31, 31. The status shows the old value -3 although the move then writes 5.
// Position 7, 8 falls in cell 0, 1.
TEST_F(AffichageTest, StatusNamesTheMapTheCellAndItsValueBeforeTheWrite) {
    view.m_curLevel = 255;
    view.m_curTile = 5;
    cell(31, 31) = -3;
    move(MK_LBUTTON, 255, 255);
    EXPECT_EQ(status(), L"Level 256 - Tile(31,31):-3");
    EXPECT_EQ(cell(31, 31), 5);
    move(0, 7, 8);
    EXPECT_EQ(status(), L"Level 256 - Tile(0,1):0");
}

// The grab here forces no repaint, so the green shows the move itself repainted. The mask drops
// alpha.
TEST_F(AffichageTest, LeftButtonPaintsTheTileMarksModifiedAndRepaints) {
    view.m_curTile = 5;
    move(MK_LBUTTON, 27, 60);
    EXPECT_EQ(status(), L"Level 1 - Tile(3,7):0");
    EXPECT_EQ(cell(3, 7), 5);
    EXPECT_TRUE(view.m_modified);
    EXPECT_EQ(caption(), L"Plinder - [modified]untitled.bin");
    const QImage picture = view.m_hWnd->grab().toImage();
    EXPECT_EQ(picture.pixel(3 * 8 + 3, 7 * 8 + 3) & 0xFFFFFF, 0x00FF00u);
}

// Right button alone writes 0, and no flags write nothing. Any other held button, Shift or Control
// writes m_curTile, even together with the right button. 34, 37 lies in cell 4, 4. ResetLevels
// clears each case's cells and modified flag.
TEST_F(AffichageTest, FlagsDecideTheValueWritten) {
    struct Case {
        UINT flags;
        int written;
        bool modified;
    };
    const Case cases[] = {
        {MK_LBUTTON, 9, true},
        {MK_MBUTTON, 9, true},
        {MK_RBUTTON, 0, true},
        {MK_RBUTTON | MK_SHIFT, 9, true},
        {MK_RBUTTON | MK_CONTROL, 9, true},
        {MK_RBUTTON | MK_LBUTTON, 9, true},
        {MK_SHIFT, 9, true},
        {MK_CONTROL, 9, true},
        {0, 3, false},
    };
    view.m_curTile = 9;
    for (const Case& c : cases) {
        view.ResetLevels();
        cell(4, 4) = 3;
        move(c.flags, 4 * 8 + 2, 4 * 8 + 5);
        EXPECT_EQ(cell(4, 4), c.written) << std::hex << c.flags;
        EXPECT_EQ(view.m_modified, c.modified) << std::hex << c.flags;
    }
}

// The modified flag comes from the write itself, not from a change of value.
TEST_F(AffichageTest, WritingTheSameValueStillMarksModified) {
    cell(0, 0) = 1;
    move(MK_LBUTTON, 0, 0);
    EXPECT_TRUE(view.m_modified);
    EXPECT_EQ(caption(), L"Plinder - [modified]untitled.bin");
}

// The first move sets the status. Moves outside 0..255 on either axis must then leave the status,
// the first kCellsPerMap cells and modified untouched.
TEST_F(AffichageTest, PositionsOutsideTheViewChangeNothing) {
    move(0, 27, 60);
    for (auto [x, y] : {std::pair{-1, 10}, {10, -1}, {256, 10}, {10, 256}, {-300, 900}}) {
        move(MK_LBUTTON, x, y);
        EXPECT_EQ(status(), L"Level 1 - Tile(3,7):0") << x << "," << y;
    }
    EXPECT_FALSE(view.m_modified);
    for (int i = 0; i < kCellsPerMap; ++i)
        ASSERT_EQ(view.m_cells[i], 0) << i;
}

// Qt mouse events must give the same results as the flags. Left held writes 6, right alone writes
// 0, and Shift with no button writes 6 again. The final status of :0 is the value just before
// Shift's write, which the outside move leaves in place.
TEST_F(AffichageTest, QtPointerMovementReachesTheView) {
    view.m_curTile = 6;
    QMouseEvent held(QEvent::MouseMove, QPointF(27, 60), QPointF(27, 60), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.m_hWnd, &held);
    EXPECT_EQ(cell(3, 7), 6);
    QMouseEvent rightOnly(QEvent::MouseMove, QPointF(27, 60), QPointF(27, 60), Qt::NoButton,
                          Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(view.m_hWnd, &rightOnly);
    EXPECT_EQ(cell(3, 7), 0);
    QMouseEvent shift(QEvent::MouseMove, QPointF(27, 60), QPointF(27, 60), Qt::NoButton,
                      Qt::NoButton, Qt::ShiftModifier);
    QApplication::sendEvent(view.m_hWnd, &shift);
    EXPECT_EQ(cell(3, 7), 6);
    QMouseEvent leftTheView(QEvent::MouseMove, QPointF(-20, 300), QPointF(-20, 300), Qt::NoButton,
                            Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(view.m_hWnd, &leftTheView);
    EXPECT_EQ(status(), L"Level 1 - Tile(3,7):0");
}

// Every cell of every map and the modified flag are cleared, and the caption drops [modified]. The
// current map, tile and file name stay.
TEST_F(AffichageTest, ResetLevelsKeepsMapTileAndName) {
    view.m_curLevel = 6;
    view.m_curTile = 9;
    view.m_fileName = L"/tmp/levels.bin";
    view.m_cells[cellIndex(0, 1, 1)] = 4;
    view.m_cells[cellIndex(255, 31, 31)] = 7;
    view.m_modified = true;
    view.UpdateTitle();
    EXPECT_EQ(caption(), L"Plinder - [modified]/tmp/levels.bin");
    view.ResetLevels();
    for (int i = 0; i < kCellCount; ++i)
        ASSERT_EQ(view.m_cells[i], 0) << i;
    EXPECT_FALSE(view.m_modified);
    EXPECT_EQ(view.m_curLevel, 6);
    EXPECT_EQ(view.m_curTile, 9);
    EXPECT_EQ(view.m_fileName, L"/tmp/levels.bin");
    EXPECT_EQ(caption(), L"Plinder - /tmp/levels.bin");
}

// The view answers FALSE, having erased nothing.
TEST_F(AffichageTest, EraseBackgroundDrawsNothing) {
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    EXPECT_EQ(view.SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc.m_hDC)), FALSE);
}
