/*
 * GoogleTest cases that play a user against the modally running editor dialog through
 * PlinderDialogTest. They cover the dialog's first state, its control order and whether texts fit,
 * and the map and tile numbers set by typing, by keys, by spinner steps and by held spinner arrows
 * under a controlled clock. They also cover pointer strokes over the 32 by 32 grid and the New,
 * Clear, Quit, Escape and close commands with their message boxes. Every check runs inside run's
 * script, except results that exist only after DoModal returns, such as its result code and what a
 * MessageBoxAnswer saw.
 */
#include "control_clock.h"
#include "editor_app_naming.h"
#include "modal_answers.h"
#include "plinder_app.h"
#include "plinder_dialog_fixture.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWidget>
#include <gtest/gtest-spi.h>

namespace {

constexpr COLORREF kBlack = 0x000000;

// The box and the status show map numbers from 1, while the view's m_curLevel counts from 0; each
// check pairs level with curLevel = level - 1.
TEST_F(PlinderDialogTest, StartsOnMapOneWithTileOneAndTheMapBoxFocused) {
    run([this] {
        EXPECT_EQ(caption(), L"Plinder - untitled.bin");
        EXPECT_EQ(controlText(IDC_STATIC), L"Level 1 - Tile(-,-):-");
        EXPECT_EQ(controlText(IDC_LEVEL_EDIT), L"1");
        EXPECT_EQ(controlText(IDC_TILE_EDIT), L"1");
        EXPECT_EQ(m_dialog.m_level, 1);
        EXPECT_EQ(m_dialog.m_view.m_curLevel, 0);
        EXPECT_EQ(m_dialog.m_view.m_curTile, 1);
        EXPECT_EQ(CWnd::GetFocus(), m_dialog.GetDlgItem(IDC_LEVEL_EDIT));
        // The view is 256 pixels wide with 8-pixel cells, so (3,3) and (252,252) fall inside the
        // first and last cells.
        EXPECT_EQ(viewPixel(3, 3), kBlack);
        EXPECT_EQ(viewPixel(255 - 3, 255 - 3), kBlack);
    });
}

TEST_F(PlinderDialogTest, HasTheTemplatesControlsInOrderAndTheViewInsideTheFrame) {
    run([this] {
        std::vector<int> ids;
        for (CWnd* child : m_dialog.children()) {
            ids.push_back(child->GetDlgCtrlID());
        }
        // The order of the children is the creation order; the grid is IDC_MAP_VIEW, placed last.
        EXPECT_EQ(ids, (std::vector<int>{IDC_STATIC, IDC_STATIC, IDC_LEVEL_EDIT, IDC_LEVEL_SPIN,
                                         IDC_STATIC, IDC_TILE_EDIT, IDC_TILE_SPIN, IDC_CLEAR,
                                         IDC_MAP_VIEW}));
        EXPECT_EQ(controlText(IDC_CLEAR), L"Clear");
        QWidget* view = m_dialog.m_view.GetSafeHwnd();
        // 256 = 32 cells × 8 pixels, and the view starts at (24,24) inside the frame.
        EXPECT_EQ(view->geometry(), QRect(24, 24, 256, 256));
        QWidget* frame = controlWidget(IDC_STATIC);
        EXPECT_TRUE(frame->geometry().contains(view->geometry()));
    });
}

// The room a text needs in a widget: its width in the widget's font, with the margins around it.
int roomFor(const QWidget* widget, const QString& text, int margins) {
    return widget->fontMetrics().horizontalAdvance(text) + margins;
}

// Each text is measured in its own widget's font against the width that widget has.
TEST_F(PlinderDialogTest, EveryTextFitsItsPlaceInTheDialogsFont) {
    run([this] {
        const auto statics = m_dialog.clientWidget()->findChildren<QLabel*>();
        for (QLabel* label : statics) {
            if (!label->text().isEmpty()) {
                EXPECT_LE(roomFor(label, label->text(), 0), label->contentsRect().width())
                    << label->text().toStdString();
            }
        }
        auto* frame = qobject_cast<QGroupBox*>(controlWidget(IDC_STATIC));
        ASSERT_NE(frame, nullptr);
        // The longest possible status is checked, with map 256, coordinates 31 and tile 15 as the
        // largest values. The 16 pixels allow for the group box's title margins.
        EXPECT_LE(roomFor(frame, "Level 256 - Tile(31,31):15", 16), frame->width());
        auto* clear = qobject_cast<QPushButton*>(controlWidget(IDC_CLEAR));
        ASSERT_NE(clear, nullptr);
        EXPECT_LE(roomFor(clear, clear->text(), 8), clear->width());
        // A frame of 2 pixels and an inner margin of 2 on either side of the number.
        EXPECT_LE(roomFor(lineEdit(IDC_LEVEL_EDIT), "256", 8), lineEdit(IDC_LEVEL_EDIT)->width());
        EXPECT_LE(roomFor(lineEdit(IDC_TILE_EDIT), "15", 8), lineEdit(IDC_TILE_EDIT)->width());
        auto* bar = m_dialog.GetSafeHwnd()->findChild<QMenuBar*>();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->font(), frame->font()); // "File" as large as "Level"
    });
}

// typed is the box text before the key, key is the arrow pressed, and box and level are the
// expected results.
struct MapSpinCase {
    const char* typed;
    int key;
    const wchar_t* box;
    int level;
};

class MapSpinner : public PlinderDialogTest, public testing::WithParamInterface<MapSpinCase> {};

TEST_P(MapSpinner, StepsTheMapNumberWithinItsRange) {
    run([this] {
        typeIntoMapBox(GetParam().typed);
        pressKey(IDC_LEVEL_EDIT, GetParam().key);
        EXPECT_EQ(controlText(IDC_LEVEL_EDIT), GetParam().box);
        EXPECT_EQ(m_dialog.m_level, GetParam().level);
        EXPECT_EQ(m_dialog.m_view.m_curLevel, GetParam().level - 1);
    });
}

// The "300" cases show that a step starts from the clamped level 256, not from the typed 300: Up
// stays at 256 and Down gives 255. At the ends, 256 with Up and 1 with Down do not move.
INSTANTIATE_TEST_SUITE_P(Cases, MapSpinner,
                         testing::Values(MapSpinCase{"256", Qt::Key_Up, L"256", 256},
                                         MapSpinCase{"1", Qt::Key_Down, L"1", 1},
                                         MapSpinCase{"255", Qt::Key_Up, L"256", 256},
                                         MapSpinCase{"300", Qt::Key_Up, L"256", 256},
                                         MapSpinCase{"300", Qt::Key_Down, L"255", 255},
                                         MapSpinCase{"7", Qt::Key_Down, L"6", 6}));

// The box keeps the text as typed, while the level is clamped into 1..256. "", "0" and "300" show
// map 1, map 1 and map 256.
TEST_F(PlinderDialogTest, TypedNumbersShowTheirMapClampedAndStayAsTyped) {
    struct Case {
        const char* typed;
        const wchar_t* status;
        int level;
    } cases[] = {
        {"300", L"Level 256 - Tile(-,-):-", 256},
        {"", L"Level 1 - Tile(-,-):-", 1},
        {"0", L"Level 1 - Tile(-,-):-", 1},
        {"25", L"Level 25 - Tile(-,-):-", 25},
    };
    run([&] {
        for (const Case& c : cases) {
            typeIntoMapBox(c.typed);
            EXPECT_EQ(controlText(IDC_LEVEL_EDIT), CString(QString(c.typed).toStdWString()));
            EXPECT_EQ(controlText(IDC_STATIC), c.status);
            EXPECT_EQ(m_dialog.m_level, c.level);
            EXPECT_EQ(m_dialog.m_view.m_curLevel, c.level - 1);
        }
    });
}

// Typing "2" then "5" gives levels 2 and then 25, so the shown map follows every keystroke and no
// confirmation is needed.
TEST_F(PlinderDialogTest, EachTypedDigitShowsItsMapAtOnce) {
    run([this] {
        typeIntoMapBox("");
        std::vector<int> levels;
        for (const char* digit : {"2", "5"}) {
            QTest::keyClicks(lineEdit(IDC_LEVEL_EDIT), digit);
            levels.push_back(m_dialog.m_level);
        }
        EXPECT_EQ(levels, (std::vector<int>{2, 25}));
    });
}

struct TileSpinCase {
    int start;
    bool up;
    int size;
    int tile;
};

class TileSpinner : public PlinderDialogTest, public testing::WithParamInterface<TileSpinCase> {};

// The start tile is reached by start - 1 single steps up from tile 1; the ASSERT stops the case if
// those steps did not land there.
TEST_P(TileSpinner, SetsTheTileWithinOneToFifteenAndTheBoxShowsIt) {
    run([this] {
        for (int tile = 1; tile < GetParam().start; ++tile) {
            stepTileSpinner(true);
        }
        ASSERT_EQ(m_dialog.m_view.m_curTile, GetParam().start);
        stepTileSpinner(GetParam().up, GetParam().size);
        EXPECT_EQ(m_dialog.m_view.m_curTile, GetParam().tile);
        EXPECT_EQ(controlText(IDC_TILE_EDIT), CString(std::to_wstring(GetParam().tile)));
    });
}

// A step of 5 is clamped, not wrapped: 13 goes to 15 and 3 goes to 1. The ends 15 and 1 do not
// move on a single step past them.
INSTANTIATE_TEST_SUITE_P(Cases, TileSpinner,
                         testing::Values(TileSpinCase{15, true, 1, 15},
                                         TileSpinCase{1, false, 1, 1},
                                         TileSpinCase{13, true, 5, 15},
                                         TileSpinCase{3, false, 5, 1},
                                         TileSpinCase{4, true, 1, 5}));

// The press steps once at once (1→2). The ticks at 500, 550, …, 1950 ms are 30 steps of 1, giving
// 32. The tick at 2000 ms steps by 5, giving 37. Ten more ticks in the next 500 ms add 50, giving
// 87. The last 3500 ms would add far more than the 169 still left, and the level stops at 256.
TEST_F(PlinderDialogTest, HoldingTheMapSpinnersUpArrowSpeedsUpToTheLastMap) {
    using namespace std::chrono_literals;
    run([this] {
        HeldControlClock clock;
        QToolButton* up = spinnerArrow(IDC_LEVEL_SPIN, true);
        ASSERT_NE(up, nullptr);
        QTest::mousePress(up, Qt::LeftButton);
        EXPECT_EQ(controlText(IDC_LEVEL_EDIT), L"2");
        clock.Advance(1950ms); // one step of 1 every 50 ms from 500 ms on
        EXPECT_EQ(controlText(IDC_LEVEL_EDIT), L"32");
        clock.Advance(50ms);
        EXPECT_EQ(controlText(IDC_LEVEL_EDIT), L"37");
        clock.Advance(500ms);
        EXPECT_EQ(controlText(IDC_LEVEL_EDIT), L"87");
        clock.Advance(3500ms);
        EXPECT_EQ(controlText(IDC_LEVEL_EDIT), L"256");
        EXPECT_EQ(m_dialog.m_level, 256);
        QTest::mouseRelease(up, Qt::LeftButton);
    });
}

TEST_F(PlinderDialogTest, HoldingTheTileSpinnersDownArrowStopsAtTheFirstTile) {
    using namespace std::chrono_literals;
    run([this] {
        // Twelve steps up from tile 1 reach 13; the press then steps once at once to 12, which the
        // next check relies on.
        for (int tile = 1; tile < 13; ++tile) {
            stepTileSpinner(true);
        }
        HeldControlClock clock;
        QToolButton* down = spinnerArrow(IDC_TILE_SPIN, false);
        ASSERT_NE(down, nullptr);
        QTest::mousePress(down, Qt::LeftButton);
        EXPECT_EQ(m_dialog.m_view.m_curTile, 12);
        clock.Advance(6s);
        EXPECT_EQ(m_dialog.m_view.m_curTile, 1);
        EXPECT_EQ(controlText(IDC_TILE_EDIT), L"1");
        QTest::mouseRelease(down, Qt::LeftButton);
    });
}

// Starting from tile 1, Up, Up and Down give 3 and then 2, and the box follows the tile.
TEST_F(PlinderDialogTest, UpAndDownInTheTileBoxStepTheTile) {
    run([this] {
        pressKey(IDC_TILE_EDIT, Qt::Key_Up);
        pressKey(IDC_TILE_EDIT, Qt::Key_Up);
        pressKey(IDC_TILE_EDIT, Qt::Key_Down);
        EXPECT_EQ(m_dialog.m_view.m_curTile, 2);
        EXPECT_EQ(controlText(IDC_TILE_EDIT), L"2");
    });
}

TEST_F(PlinderDialogTest, AStrokeBegunBesideTheGridPaintsTheCellsItCrosses) {
    // 24 is the view's offset, row 5 starts 5 × 8 pixels below it, and +3 puts the point inside
    // the cell, which gives 67.
    constexpr int kRowFive = 24 + 5 * 8 + 3;
    run([this] {
        pointerPress(QPoint(16, kRowFive)); // in the frame "Map", left of the grid
        for (int x = 0; x < 4; ++x) {
            pointerMove(QPoint(24 + x * 8 + 3, kRowFive));
        }
        EXPECT_EQ(controlText(IDC_STATIC), L"Level 1 - Tile(3,5):0");
        pointerRelease(QPoint(24 + 3 * 8 + 3, kRowFive));
        for (int x = 0; x < 4; ++x) {
            // Cells 0 to 3 of row 5 take the current tile 1, although the stroke began outside the
            // grid. Cell 4 was never crossed and stays 0.
            EXPECT_EQ(cell(0, x, 5), 1) << x;
        }
        EXPECT_EQ(cell(0, 4, 5), 0);
        EXPECT_EQ(caption(), L"Plinder - [modified]untitled.bin");
        // (27,43) is inside cell (3,5), which is no longer black after painting.
        EXPECT_EQ(viewPixel(3 * 8 + 3, 5 * 8 + 3), 0x00AAFF);
    });
}

TEST_F(PlinderDialogTest, AStrokeThatLeavesTheGridPaintsAgainWhereItComesBack) {
    run([this] {
        pointerPress(QPoint(24 + 30 * 8 + 3, 24 + 3));
        pointerMove(QPoint(24 + 31 * 8 + 3, 24 + 3));
        // x = 24 + 256 + 10 lies right of the grid, over the dialog itself, while the button is
        // still held.
        pointerMove(QPoint(24 + 256 + 10, 24 + 3)); // over the dialog's surface
        pointerMove(QPoint(24 + 256 + 10, 24 + 9 * 8 + 3));
        // While the pointer is outside the grid, the status keeps the last cell it crossed.
        EXPECT_EQ(controlText(IDC_STATIC), L"Level 1 - Tile(31,0):0");
        pointerMove(QPoint(24 + 31 * 8 + 3, 24 + 9 * 8 + 3));
        pointerRelease(QPoint(24 + 31 * 8 + 3, 24 + 9 * 8 + 3));
        // Cell (31,9) is painted on return even though the pointer left the grid between the two
        // cells; the cells in between are not checked.
        EXPECT_EQ(cell(0, 31, 0), 1);
        EXPECT_EQ(cell(0, 31, 9), 1);
        EXPECT_EQ(controlText(IDC_STATIC), L"Level 1 - Tile(31,9):0");
    });
}

TEST_F(PlinderDialogTest, NewAnsweredWithCancelChangesNothing) {
    run([this] {
        paintCell(0, 4, 5, 3);
        // The answer is made before the command, since the box opens and closes inside command.
        MessageBoxAnswer answer(QMessageBox::Cancel);
        command(ID_MAP_NEW);
        EXPECT_TRUE(answer.answered());
        // The box's caption is the application name checked in the PlinderApplication test.
        EXPECT_EQ(answer.caption, QString("editor_tests"));
        EXPECT_EQ(answer.text, QString("Are you sure ?"));
        EXPECT_EQ(answer.icon, QMessageBox::Question);
        EXPECT_EQ(answer.buttons, QMessageBox::Ok | QMessageBox::Cancel);
        EXPECT_EQ(cell(0, 4, 5), 3);
        EXPECT_EQ(caption(), L"Plinder - [modified]untitled.bin");
    });
}

TEST_F(PlinderDialogTest, AMessageBoxThatNoStepExpectsFailsTheTestAtOnceAndIsCancelled) {
    run([this] {
        paintCell(0, 4, 5, 3);
        // No answer waits here, so the guard in the fixture reports the box as a non-fatal failure
        // and cancels it. That failure is what EXPECT_NONFATAL_FAILURE expects, and the cancel is
        // why the cell and the dialog both stay.
        EXPECT_NONFATAL_FAILURE(command(ID_MAP_NEW), "unexpected message box \"Are you sure ?\"");
        EXPECT_EQ(cell(0, 4, 5), 3);
        EXPECT_FALSE(m_dialog.ended());
    });
}

TEST_F(PlinderDialogTest, NewAnsweredWithEscapeChangesNothing) {
    run([this] {
        paintCell(0, 4, 5, 3);
        auto answer = MessageBoxAnswer::escape();
        command(ID_MAP_NEW);
        EXPECT_TRUE(answer.answered());
        EXPECT_EQ(cell(0, 4, 5), 3);
    });
}

// OK zeroes every map, shown by maps 8 and 255. It keeps the file name, the typed map 9 and tile
// 2, and it drops the "[modified]" mark from the caption.
TEST_F(PlinderDialogTest, NewAnsweredWithOkEmptiesEveryMapAndKeepsTheRest) {
    run([this] {
        typeIntoMapBox("9");
        stepTileSpinner(true);
        paintCell(8, 0, 0, 6);
        paintCell(255, 31, 31, 2);
        m_dialog.m_view.m_fileName = L"/tmp/some.bin";
        m_dialog.m_view.UpdateTitle();
        MessageBoxAnswer answer(QMessageBox::Ok);
        command(ID_MAP_NEW);
        EXPECT_TRUE(answer.answered());
        EXPECT_EQ(cell(8, 0, 0), 0);
        EXPECT_EQ(cell(255, 31, 31), 0);
        EXPECT_EQ(caption(), L"Plinder - /tmp/some.bin");
        EXPECT_EQ(controlText(IDC_LEVEL_EDIT), L"9");
        EXPECT_EQ(m_dialog.m_level, 9);
        EXPECT_EQ(m_dialog.m_view.m_curTile, 2);
        EXPECT_EQ(viewPixel(3, 3), kBlack);
    });
}

TEST_F(PlinderDialogTest, ClearEmptiesOnlyTheCurrentMapAndMarksItModified) {
    run([this] {
        // Map index 1 is the map shown as "2". The first Clear, on map 1, leaves it alone but
        // still marks the editor modified.
        cell(1, 2, 3) = 4;
        QTest::mouseClick(controlWidget(IDC_CLEAR), Qt::LeftButton);
        EXPECT_EQ(caption(), L"Plinder - [modified]untitled.bin");
        EXPECT_EQ(cell(1, 2, 3), 4);
        typeIntoMapBox("2");
        QTest::mouseClick(controlWidget(IDC_CLEAR), Qt::LeftButton);
        EXPECT_EQ(cell(1, 2, 3), 0);
        EXPECT_EQ(controlText(IDC_STATIC), L"Level 2 - Tile(-,-):-");
    });
}

// Neither Return in the map box nor Enter on the dialog ends the dialog.
TEST_F(PlinderDialogTest, EnterClosesNothing) {
    run([this] {
        pressKey(IDC_LEVEL_EDIT, Qt::Key_Return);
        QTest::keyClick(m_dialog.GetSafeHwnd(), Qt::Key_Enter);
        EXPECT_FALSE(m_dialog.ended());
    });
}

TEST_F(PlinderDialogTest, EscapeEndsAtOnceWithUnsavedChanges) {
    // The answer lives across the whole run, so any box shown during it would be answered. It
    // staying unanswered shows that Escape asked nothing despite the painted cell.
    MessageBoxAnswer anyBox(QMessageBox::Ok);
    std::intptr_t result = run([this] {
        paintCell(0, 0, 0, 1);
        pressKey(IDC_LEVEL_EDIT, Qt::Key_Escape);
        EXPECT_TRUE(m_dialog.ended());
    });
    // The dialog ended through Escape, so DoModal's result is IDCANCEL.
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_FALSE(anyBox.answered());
}

TEST_F(PlinderDialogTest, ClosingTheWindowEndsAtOnce) {
    MessageBoxAnswer anyBox(QMessageBox::Ok);
    std::intptr_t result = run([this] {
        paintCell(0, 0, 0, 1);
        // Closing the top-level widget ends the dialog at once; the unanswered box again shows no
        // question was asked.
        m_dialog.GetSafeHwnd()->close();
        EXPECT_TRUE(m_dialog.ended());
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_FALSE(anyBox.answered());
}

// The answer is set up outside run because the box appears inside the command; the Quit command
// shows "Bye ." with only OK and then ends with IDCANCEL.
TEST_F(PlinderDialogTest, QuitSaysByeThenEnds) {
    MessageBoxAnswer answer(QMessageBox::Ok);
    std::intptr_t result = run([this] {
        command(ID_MAP_QUIT);
        EXPECT_TRUE(m_dialog.ended());
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_TRUE(answer.answered());
    EXPECT_EQ(answer.text, QString("Bye ."));
    EXPECT_EQ(answer.caption, QString("editor_tests"));
    EXPECT_EQ(answer.icon, QMessageBox::NoIcon);
    EXPECT_EQ(answer.buttons, QMessageBox::Ok);
}

TEST_F(PlinderDialogTest, TheDialogCarriesTheEditorsIcon) {
    // The icon already exists before the dialog is shown; the window carries it once run shows the
    // dialog.
    ASSERT_NE(m_dialog.m_hIcon, nullptr);
    EXPECT_EQ(m_dialog.m_hIcon->image.size(), QSize(16, 16));
    run([this] { EXPECT_FALSE(m_dialog.GetSafeHwnd()->windowIcon().isNull()); });
}

// This plain test has no fixture, so no main window is set beforehand. InitInstance itself runs
// the dialog modally. The timer fires inside that run, sees m_pMainWnd set, and presses Escape so
// the dialog ends. InitInstance then returns FALSE.
TEST(PlinderApplication, IsNamedAfterTheProgramFileAndRunsTheDialogOnce) {
    ensureEditorApplication();
    EXPECT_EQ(CString(AfxGetAppName()), L"editor_tests");
    bool dialogRan = false;
    QTimer::singleShot(0, [&] {
        dialogRan = theApp.m_pMainWnd != nullptr;
        if (dialogRan) {
            QTest::keyClick(theApp.m_pMainWnd->GetSafeHwnd(), Qt::Key_Escape);
        }
    });
    EXPECT_EQ(theApp.InitInstance(), FALSE);
    EXPECT_TRUE(dialogRan);
}

} // namespace
