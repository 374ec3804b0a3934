// Pointer movement in the layer, driven through the window system as a real pointer is: a move
// goes to the window under the pointer, with the buttons and keys held, unless the window that
// was pressed holds the capture (push buttons and edit boxes do; surfaces and statics do not).

#include "framework.h"

#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr int kButtonId = 1011;
constexpr int kEditId = 1001;
const CRect kTargetPlace(100, 100, 164, 164);
// Where the pointer rests between strokes: the surface's bare corner.
const CPoint kRest(390, 290);

struct Move {
    UINT flags;
    CPoint at;
    bool operator==(const Move&) const = default;
};

// A window that notes every movement report it receives.
template <class Base> class MoveRecorder : public Base {
public:
    std::vector<Move> moves;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_MOUSEMOVE)
            moves.push_back({UINT(wParam), CPoint(lParam)});
        return Base::WindowProc(message, wParam, lParam);
    }
};

class PointerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(surface.Create(nullptr, L"", WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0));
        ASSERT_TRUE(frame.Create(L"Map", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, CRect(9, 0, 200, 200),
                                 &surface, UINT(IDC_STATIC)));
        ASSERT_TRUE(
            label.Create(L"Level", WS_CHILD | WS_VISIBLE, CRect(306, 13, 333, 26), &surface));
        ASSERT_TRUE(
            target.Create(L"", WS_CHILD | WS_VISIBLE | SS_NOTIFY, kTargetPlace, &surface, 150));
        ASSERT_TRUE(button.Create(L"Clear", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON,
                                  CRect(306, 250, 369, 270), &surface, kButtonId));
        ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(306, 50, 369, 70),
                                &surface, kEditId));
        surface.MoveWindow(0, 0, 400, 300);
        surface.ShowWindow(SW_SHOW);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(surface.m_hWnd));
        window = surface.m_hWnd->windowHandle();
        moveTo(kRest);
        surface.moves.clear();
    }
    void TearDown() override {
        // No button stays down for the next test.
        for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
            QTest::mouseRelease(window, button, {}, QPoint(kRest.x, kRest.y));
    }

    // Points are in the surface's client pixels, which are the window's. The window system
    // reports the pointer's way to a press first, with nothing held.
    void press(CPoint at, Qt::MouseButton button = Qt::LeftButton) {
        moveTo(at);
        surface.moves.clear();
        target.moves.clear();
        QTest::mousePress(window, button, {}, QPoint(at.x, at.y));
    }
    void moveTo(CPoint at, Qt::KeyboardModifiers keys = {}) {
        QTest::mouseEvent(QTest::MouseMove, window, Qt::NoButton, keys, QPoint(at.x, at.y));
    }
    void release(CPoint at, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseRelease(window, button, {}, QPoint(at.x, at.y));
    }
    // The target's own pixels of a surface point.
    static CPoint inTarget(CPoint at) { return CPoint(at.x - 100, at.y - 100); }

    MoveRecorder<CWnd> surface;
    CButton frame;
    CStatic label;
    MoveRecorder<CStatic> target;
    CButton button;
    CEdit edit;
    QWindow* window = nullptr;
};

} // namespace

TEST_F(PointerTest, WithNothingPressedTheWindowUnderThePointerHearsOfTheMove) {
    moveTo(CPoint(120, 130));
    moveTo(CPoint(50, 50));  // over the frame, which lets the mouse through
    moveTo(CPoint(310, 15)); // over the label, which does too
    EXPECT_EQ(target.moves, (std::vector<Move>{{0, CPoint(20, 30)}}));
    EXPECT_EQ(surface.moves, (std::vector<Move>{{0, CPoint(50, 50)}, {0, CPoint(310, 15)}}));
}

TEST_F(PointerTest, APressOnTheSurfaceLetsTheMovesOverTheTargetReachIt) {
    const CPoint path[] = {CPoint(50, 110), CPoint(101, 110), CPoint(140, 110), CPoint(163, 163)};
    press(CPoint(20, 110)); // inside the frame, beside the target
    for (CPoint at : path)
        moveTo(at);
    release(path[3]);
    EXPECT_EQ(surface.moves, (std::vector<Move>{{MK_LBUTTON, path[0]}}));
    EXPECT_EQ(target.moves, (std::vector<Move>{{MK_LBUTTON, inTarget(path[1])},
                                               {MK_LBUTTON, inTarget(path[2])},
                                               {MK_LBUTTON, inTarget(path[3])}}));
}

TEST_F(PointerTest, ADragThatLeavesTheTargetStopsReachingIt) {
    press(CPoint(110, 110));
    moveTo(CPoint(120, 110));
    moveTo(CPoint(164, 110)); // one pixel past its right edge
    moveTo(CPoint(250, 250));
    moveTo(CPoint(130, 99));  // above it
    moveTo(CPoint(130, 100)); // back in
    release(CPoint(130, 100));
    EXPECT_EQ(target.moves,
              (std::vector<Move>{{MK_LBUTTON, CPoint(20, 10)}, {MK_LBUTTON, CPoint(30, 0)}}));
    EXPECT_EQ(surface.moves, (std::vector<Move>{{MK_LBUTTON, CPoint(164, 110)},
                                                {MK_LBUTTON, CPoint(250, 250)},
                                                {MK_LBUTTON, CPoint(130, 99)}}));
}

TEST_F(PointerTest, MovesCarryTheButtonsAndKeysHeld) {
    struct Case {
        Qt::MouseButton button;
        Qt::KeyboardModifiers keys;
        UINT flags;
    } cases[] = {
        {Qt::LeftButton, Qt::NoModifier, MK_LBUTTON},
        {Qt::RightButton, Qt::NoModifier, MK_RBUTTON},
        {Qt::RightButton, Qt::ShiftModifier, MK_RBUTTON | MK_SHIFT},
        {Qt::MiddleButton, Qt::ControlModifier, MK_MBUTTON | MK_CONTROL},
        {Qt::NoButton, Qt::ShiftModifier | Qt::ControlModifier, MK_SHIFT | MK_CONTROL},
    };
    for (const Case& c : cases) {
        target.moves.clear();
        if (c.button != Qt::NoButton)
            press(CPoint(20, 110), c.button);
        target.moves.clear();
        moveTo(CPoint(130, 130), c.keys);
        if (c.button != Qt::NoButton)
            release(CPoint(130, 130), c.button);
        moveTo(kRest);
        EXPECT_EQ(target.moves, (std::vector<Move>{{c.flags, CPoint(30, 30)}})) << c.flags;
    }
}

TEST_F(PointerTest, APushButtonHoldsTheCaptureWhileItIsPressed) {
    press(CPoint(320, 260));
    moveTo(CPoint(130, 130));
    moveTo(CPoint(50, 50));
    release(CPoint(50, 50));
    EXPECT_TRUE(target.moves.empty());
    EXPECT_TRUE(surface.moves.empty());
    moveTo(CPoint(131, 131)); // released: the capture is gone
    EXPECT_EQ(target.moves, (std::vector<Move>{{0, CPoint(31, 31)}}));
}

TEST_F(PointerTest, AnEditBoxHoldsTheCaptureWhileItSelects) {
    press(CPoint(320, 60));
    moveTo(CPoint(130, 130));
    release(CPoint(130, 130));
    EXPECT_TRUE(target.moves.empty());
}
