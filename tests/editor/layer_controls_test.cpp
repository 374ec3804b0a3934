// Controls of the layer: edit box, up-down control, push button and group box, each inside a
// parent window that records what it is told.

#include "control_clock.h"
#include "framework.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QWidget>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// The ParentWnd message map routes on these ids, so a control must be created with the matching id
// for its notifications to reach the recorder.
constexpr int kEditId = 1001;
constexpr int kSpinId = 1000;
constexpr int kButtonId = 1011;

// Parent that records what its children report; tests drive a control and then read these public
// fields.
class ParentWnd : public CWnd {
public:
    std::vector<std::wstring> changes; // the edit box's text at each EN_CHANGE
    // proposals and proposedAt grow together, one entry for each UDN_DELTAPOS, so index i in both
    // describes the same proposal.
    std::vector<NMUPDOWN> proposals;
    std::vector<ControlClock::Time> proposedAt;
    int clicks = 0;
    // Returned as the result of each UDN_DELTAPOS; setting it to nonzero makes the up-down refuse
    // the step.
    LRESULT answer = 0;

protected:
    void OnEditChange() {
        CString text;
        GetDlgItemText(kEditId, text);
        // Reading the text here shows it already changed, since EN_CHANGE arrives after the new
        // text is in place.
        changes.push_back(text.str());
    }
    void OnDeltaPos(NMHDR* header, LRESULT* result) {
        // The header is the first member of NMUPDOWN, so the cast recovers the whole record;
        // copying it keeps iPos and iDelta after the sender's record is gone.
        proposals.push_back(*reinterpret_cast<NMUPDOWN*>(header));
        proposedAt.push_back(ControlClock::Now());
        *result = answer;
    }
    void OnClicked() { ++clicks; }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ParentWnd, CWnd)
ON_EN_CHANGE(kEditId, &ParentWnd::OnEditChange)
ON_NOTIFY(UDN_DELTAPOS, kSpinId, &ParentWnd::OnDeltaPos)
ON_BN_CLICKED(kButtonId, &ParentWnd::OnClicked)
END_MESSAGE_MAP()

class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A 400 by 300 popup shown at once; the spin rectangle reaching to 404 still lies partly
        // outside it.
        ASSERT_TRUE(parent.Create(nullptr, L"", WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0));
        parent.ShowWindow(SW_SHOW);
    }

    void makeEdit(DWORD style) {
        ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | style,
                                CRect(342, 10, 387, 30), &parent, kEditId));
    }
    void makeSpin(DWORD style) {
        ASSERT_TRUE(
            spin.Create(WS_CHILD | WS_VISIBLE | style, CRect(387, 10, 404, 30), &parent, kSpinId));
    }
    // For an edit box, m_hWnd is the QLineEdit itself, so tests can focus it and read its text
    // directly.
    QLineEdit* lineEdit() const { return static_cast<QLineEdit*>(edit.m_hWnd); }
    // Sends only a KeyPress, with no release, and it is delivered synchronously, so its effect is
    // visible as soon as the call returns.
    void type(QWidget* target, int key, const QString& text = QString()) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &press);
    }
    CString editText() const {
        CString text;
        edit.GetWindowText(text);
        return text;
    }

    ParentWnd parent;
    CEdit edit;
    CSpinButtonCtrl spin;
};

} // namespace

TEST_F(ControlsTest, SettingTheEditTextTellsTheParentBeforeReturning) {
    makeEdit(ES_NUMBER | ES_AUTOHSCROLL);
    EXPECT_TRUE(parent.changes.empty()); // creation is no change
    parent.SetDlgItemText(kEditId, L"1");
    EXPECT_EQ(parent.changes, std::vector<std::wstring>{L"1"});
    // Setting identical text still notifies, taking the count from 1 to 2.
    edit.SetWindowText(L"1"); // the same text again is a change too
    EXPECT_EQ(parent.changes.size(), 2u);
    EXPECT_EQ(lineEdit()->text(), QStringLiteral("1"));
}

TEST_F(ControlsTest, TypedDigitsChangeTheTextAndLettersAreRefused) {
    makeEdit(ES_NUMBER);
    edit.SetWindowText(L"");
    // Clearing the log after emptying the text leaves only the typed changes to be counted.
    parent.changes.clear();
    lineEdit()->setFocus();
    type(lineEdit(), Qt::Key_2, QStringLiteral("2"));
    type(lineEdit(), Qt::Key_A, QStringLiteral("a"));
    type(lineEdit(), Qt::Key_5, QStringLiteral("5"));
    // ES_NUMBER drops the 'a' without any EN_CHANGE, so only "2" and "25" are recorded.
    EXPECT_EQ(parent.changes, (std::vector<std::wstring>{L"2", L"25"}));
    EXPECT_EQ(editText(), L"25");
    type(lineEdit(), Qt::Key_Backspace);
    EXPECT_EQ(editText(), L"2");
}

TEST_F(ControlsTest, ReadOnlyEditRefusesTyping) {
    makeEdit(ES_READONLY);
    edit.SetWindowText(L"7");
    type(lineEdit(), Qt::Key_3, QStringLiteral("3"));
    EXPECT_EQ(editText(), L"7");
}

TEST_F(ControlsTest, UpDownStartsWithTheReversedDefaultRange) {
    makeSpin(UDS_WRAP);
    int lower = 0;
    int upper = 0;
    spin.SendMessage(UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower),
                     reinterpret_cast<LPARAM>(&upper));
    // A fresh control reports lower 100 and upper 0, a downward range, which is why up proposes -1
    // and down proposes +1.
    EXPECT_EQ(lower, 100);
    EXPECT_EQ(upper, 0);
    spin.Step(true);
    spin.Step(false);
    ASSERT_EQ(parent.proposals.size(), 2u);
    EXPECT_EQ(parent.proposals[0].iDelta, -1); // up proposes -1 in a downward range
    EXPECT_EQ(parent.proposals[1].iDelta, 1);
    EXPECT_EQ(parent.proposals[0].hdr.code, UDN_DELTAPOS);
    EXPECT_EQ(parent.proposals[0].hdr.idFrom, std::uintptr_t(kSpinId));
    EXPECT_EQ(parent.proposals[0].hdr.hwndFrom, spin.m_hWnd);
}

TEST_F(ControlsTest, UpDownProposesBeforeItMovesAndAnAnswerStopsIt) {
    makeSpin(0);
    // UDM_SETRANGE takes the upper limit in the low word and the lower limit in the high word, so
    // this sets the range 1..15.
    spin.SendMessage(UDM_SETRANGE, 0, MAKELPARAM(15, 1));
    spin.SendMessage(UDM_SETPOS32, 0, 4);
    parent.answer = 1;
    spin.Step(true);
    // With answer 1 the step is refused but still recorded, so the position stays 4 and the
    // proposal count becomes 1.
    EXPECT_EQ(spin.SendMessage(UDM_GETPOS32), 4);
    parent.answer = 0;
    spin.Step(true, 5);
    ASSERT_EQ(parent.proposals.size(), 2u);
    // The second proposal carries the unchanged position 4 and delta 5; once accepted, the
    // position moves to 9.
    EXPECT_EQ(parent.proposals[1].iPos, 4);
    EXPECT_EQ(parent.proposals[1].iDelta, 5);
    EXPECT_EQ(spin.SendMessage(UDM_GETPOS32), 9);
}

TEST_F(ControlsTest, UpDownClampsWithoutWrapAndWrapsWithIt) {
    struct Case {
        DWORD style;
        int start;
        bool up;
        int size;
        int expected;
    };
    // Each entry is style, start, direction, step size and expected position in the range 1..15.
    // Without wrap, 13+5 clamps to 15 and 3-5 to 1; with UDS_WRAP, one step past 15 lands on 1 and
    // one step below 1 lands on 15.
    const Case cases[] = {
        {0, 15, true, 1, 15},      {0, 1, false, 1, 1},        {0, 13, true, 5, 15},
        {0, 3, false, 5, 1},       {UDS_WRAP, 15, true, 1, 1}, {UDS_WRAP, 1, false, 1, 15},
        {UDS_WRAP, 7, true, 1, 8},
    };
    for (const Case& c : cases) {
        // Each case builds a fresh control with kSpinId, so its proposals also reach parent; the
        // control is destroyed at the end of each iteration.
        CSpinButtonCtrl control;
        ASSERT_TRUE(control.Create(WS_CHILD | c.style, CRect(0, 0, 10, 10), &parent, kSpinId));
        control.SetRange32(1, 15);
        control.SetPos32(c.start);
        control.Step(c.up, c.size);
        EXPECT_EQ(control.GetPos32(), c.expected) << c.style << " " << c.start;
    }
}

TEST_F(ControlsTest, AutoBuddyTakesThePreviousWindowAndShowsThePosition) {
    makeEdit(ES_READONLY);
    makeSpin(UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS);
    EXPECT_EQ(spin.GetBuddy(), &edit);
    EXPECT_EQ(spin.SendMessage(UDM_GETBUDDY), reinterpret_cast<LRESULT>(edit.m_hWnd));
    // Inside the buddy's right edge, the two together where the buddy was.
    const QRect box = edit.m_hWnd->geometry();
    const QRect arrows = spin.m_hWnd->geometry();
    EXPECT_EQ(box.left(), 342);
    EXPECT_EQ(arrows.right(), 386);
    EXPECT_EQ(box.right() + 1, arrows.left());
    EXPECT_EQ(arrows.top(), box.top());
    EXPECT_EQ(arrows.height(), box.height());

    spin.SendMessage(UDM_SETRANGE, 0, MAKELPARAM(15, 1));
    spin.SendMessage(UDM_SETPOS32, 0, 1);
    // UDS_SETBUDDYINT writes each new position into the buddy's text.
    EXPECT_EQ(editText(), L"1");
    spin.Step(true);
    EXPECT_EQ(editText(), L"2");
    type(lineEdit(), Qt::Key_Up);
    EXPECT_EQ(editText(), L"3");
    type(lineEdit(), Qt::Key_Down);
    type(lineEdit(), Qt::Key_Down);
    type(lineEdit(), Qt::Key_Down);
    // UDS_ARROWKEYS makes Up and Down in the edit step the control: 2 to 3, then 2 and 1. The
    // third Down is clamped at 1 because there is no UDS_WRAP.
    EXPECT_EQ(editText(), L"1");
    // Five proposals in all: Step, Up and three Downs.
    EXPECT_EQ(parent.proposals.size(), 5u); // the last one at the lower end too
}

TEST_F(ControlsTest, AnArrowStepsWhenPressedAndNotAgainWhenReleased) {
    makeSpin(0);
    spin.SetRange32(1, 15);
    spin.SetPos32(5);
    // The control's two QToolButton children are its arrows, with up first.
    const auto arrows = spin.m_hWnd->findChildren<QToolButton*>();
    ASSERT_EQ(arrows.size(), 2);
    QTest::mousePress(arrows[0], Qt::LeftButton); // up
    EXPECT_EQ(spin.GetPos32(), 6);
    QTest::mouseRelease(arrows[0], Qt::LeftButton);
    EXPECT_EQ(spin.GetPos32(), 6);
    QTest::mouseClick(arrows[1], Qt::LeftButton); // down
    QTest::mouseClick(arrows[1], Qt::LeftButton);
    EXPECT_EQ(spin.GetPos32(), 4);
    // A right click leaves the position at 4.
    QTest::mouseClick(arrows[1], Qt::RightButton); // only the left button steps
    EXPECT_EQ(spin.GetPos32(), 4);
}

TEST_F(ControlsTest, AHeldArrowRepeatsByLargerStepsTheLongerItIsHeld) {
    makeSpin(0);
    spin.SetRange32(0, 30000);
    // While clock exists, ControlClock::Now only moves when Advance is called, so the repeat
    // schedule can be checked exactly.
    HeldControlClock clock;
    const ControlClock::Time pressedAt = ControlClock::Now();
    QToolButton* up = spin.m_hWnd->findChildren<QToolButton*>()[0];
    QTest::mousePress(up, Qt::LeftButton);
    clock.Advance(6s);
    QTest::mouseRelease(up, Qt::LeftButton);
    // Advancing after the release checks that no proposal comes later than 6000 ms.
    clock.Advance(1s);

    // Each proposal's change, by the time held when it came.
    std::map<ControlClock::Time, int> deltas;
    // Keyed by time since the press, so two proposals at the same time would collapse into one
    // entry and fail the size check.
    for (std::size_t i = 0; i < parent.proposals.size(); ++i)
        deltas[parent.proposedAt[i] - pressedAt] = parent.proposals[i].iDelta;
    // The step is 1 until 2 s have been held, 5 until 5 s, and 20 after that.
    const std::pair<ControlClock::Time, int> expected[] = {
        {0ms, 1},    {500ms, 1},  {550ms, 1},   {1950ms, 1},
        {2000ms, 5}, {4950ms, 5}, {5000ms, 20}, {6000ms, 20},
    };
    for (const auto& [held, delta] : expected) {
        ASSERT_TRUE(deltas.contains(held)) << held.count();
        EXPECT_EQ(deltas[held], delta) << held.count();
    }
    // At the press, then every 50 ms from 500 ms to 6 s.
    EXPECT_EQ(deltas.size(), 1u + 111u);
    EXPECT_EQ(deltas.begin()->first, 0ms);
    EXPECT_EQ(deltas.rbegin()->first, 6000ms);
    // There are 31 steps of 1 (the press plus 500 to 1950 ms), 60 steps of 5 (2000 to 4950 ms) and
    // 21 steps of 20 (5000 to 6000 ms): 31 + 300 + 420 = 751.
    EXPECT_EQ(spin.GetPos32(), 31 * 1 + 60 * 5 + 21 * 20);
}

TEST_F(ControlsTest, AHeldArrowPausesWhileThePointerIsOffIt) {
    makeSpin(0);
    spin.SetRange32(0, 30000);
    HeldControlClock clock;
    QToolButton* up = spin.m_hWnd->findChildren<QToolButton*>()[0];
    QTest::mousePress(up, Qt::LeftButton);
    QTest::mouseMove(up, QPoint(-20, -20));
    clock.Advance(3s);
    // With the pointer off the arrow, 3 s pass with no repeats; only the press's step of 1 has
    // been made.
    EXPECT_EQ(spin.GetPos32(), 1);
    QTest::mouseMove(up, QPoint(2, 2)); // back on the arrow: no new press
    EXPECT_EQ(spin.GetPos32(), 1);
    clock.Advance(50ms);
    // The next tick steps by 5, the size used after 2 s held, so the position goes from 1 to 6.
    EXPECT_EQ(spin.GetPos32(), 6); // still counted from the press
    QTest::mouseRelease(up, Qt::LeftButton);
}

TEST_F(ControlsTest, PushButtonTellsItsParentClicked) {
    CButton button;
    ASSERT_TRUE(button.Create(L"Clear", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                              CRect(306, 273, 369, 293), &parent, kButtonId));
    // Click reaches the parent as BN_CLICKED with kButtonId.
    button.Click();
    EXPECT_EQ(parent.clicks, 1);
}

TEST_F(ControlsTest, GroupBoxShowsItsTextAsCaption) {
    CButton frame;
    ASSERT_TRUE(frame.Create(L"Map", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, CRect(9, 0, 297, 293),
                             &parent, UINT(IDC_STATIC)));
    // A BS_GROUPBOX button is a QGroupBox, and its title follows SetWindowText.
    auto* box = dynamic_cast<QGroupBox*>(frame.m_hWnd);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->title(), QStringLiteral("Map"));
    frame.SetWindowText(L"Level 1 - Tile(-,-):-");
    EXPECT_EQ(box->title(), QStringLiteral("Level 1 - Tile(-,-):-"));
}
