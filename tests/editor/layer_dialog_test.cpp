// Dialogs of the layer: made from a template in dialog units with a menu, Enter, Esc and
// closing as commands, and the modal loop.

#include "framework.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Both ids are registered by registerResources, so a dialog built from kTemplateId finds its menu.
constexpr UINT kTemplateId = 9102;
constexpr UINT kMenuId = 9129;
constexpr int kEditId = 1001;
constexpr int kSpinId = 1000;
constexpr UINT kNewId = 32776;
constexpr UINT kQuitId = 32771;

// The template size and the item rectangles are in dialog units; each item is class, text, id, x,
// y, width, height and style.
void registerResources() {
    DialogTemplate dialog;
    dialog.cx = 321;
    dialog.cy = 188;
    dialog.caption = L"plinder";
    dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    dialog.menuId = kMenuId;
    // Items become the dialog's children in this order, which is the order placeOf indexes.
    dialog.items = {
        {WC_BUTTON, L"Map", IDC_STATIC, 6, 0, 192, 180, BS_GROUPBOX},
        {WC_STATIC, L"Level", IDC_STATIC, 204, 8, 18, 8, SS_LEFT | WS_GROUP},
        {WC_EDIT, L"", kEditId, 228, 6, 30, 12,
         ES_NUMBER | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP},
        {UPDOWN_CLASS, L"", kSpinId, 258, 6, 11, 12,
         UDS_WRAP | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS | WS_TABSTOP},
        {WC_BUTTON, L"Clear", 1011, 204, 168, 42, 12, BS_PUSHBUTTON | WS_TABSTOP},
    };
    RegisterDialogTemplate(kTemplateId, dialog);
    MenuTemplate menu;
    // Only New and Quit have handlers in TestDialog; Load has none.
    menu.items = {MenuPopup(L"File", {MenuCommand(L"New", kNewId), MenuSeparator(),
                                      MenuCommand(L"Load", 32777), MenuCommand(L"Quit", kQuitId)})};
    RegisterMenuTemplate(kMenuId, menu);
}

// log records init, ok, cancel, new and quit in the order they happen; closeOnOk stays false
// unless a test sets it, so OK alone never ends the dialog.
class TestDialog : public CDialog {
public:
    TestDialog() : CDialog(kTemplateId) {}

    std::vector<std::string> log;
    bool controlsAtInit = false;
    bool closeOnOk = false;

    BOOL OnInitDialog() override {
        // The base runs first so the controls already exist when controlsAtInit checks for them.
        CDialog::OnInitDialog();
        controlsAtInit = GetDlgItem(kEditId) != nullptr && GetDlgItem(kSpinId) != nullptr;
        log.push_back("init");
        return TRUE;
    }
    void OnOK() override {
        log.push_back("ok");
        if (closeOnOk)
            CDialog::OnOK();
    }
    void OnCancel() override {
        log.push_back("cancel");
        CDialog::OnCancel();
    }

protected:
    void OnNew() { log.push_back("new"); }
    void OnQuit() {
        log.push_back("quit");
        // Quit goes through OnCancel, so the log shows "quit" then "cancel" and the dialog ends
        // with IDCANCEL.
        OnCancel();
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TestDialog, CDialog)
ON_COMMAND(kNewId, &TestDialog::OnNew)
ON_COMMAND(kQuitId, &TestDialog::OnQuit)
END_MESSAGE_MAP()

void press(QWidget* target, int key) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

class DialogTest : public ::testing::Test {
protected:
    // Registered once for the whole suite, before any test builds a dialog from kTemplateId.
    static void SetUpTestSuite() { registerResources(); }

    QRect placeOf(int index) const {
        return dialog.children()[std::size_t(index)]->m_hWnd->geometry();
    }

    TestDialog dialog;
};

} // namespace

// X is units times 6/4 and Y is units times 13/8, with halves rounded up: 321 gives 481.5, so 482;
// 188 gives 305.5, so 306; 180 gives 292.5, so 293.
TEST(DialogUnits, EightPointFontBaseUnitIsSixByThirteen) {
    EXPECT_EQ(DialogUnitsToPixelsX(4), 6);
    EXPECT_EQ(DialogUnitsToPixelsY(8), 13);
    EXPECT_EQ(DialogUnitsToPixelsX(321), 482);
    EXPECT_EQ(DialogUnitsToPixelsY(188), 306);
    EXPECT_EQ(DialogUnitsToPixelsX(6), 9);
    EXPECT_EQ(DialogUnitsToPixelsY(180), 293);
}

TEST_F(DialogTest, ControlsStandWhereTheTemplatePutsThem) {
    ASSERT_TRUE(dialog.Create(kTemplateId));
    EXPECT_TRUE(dialog.controlsAtInit);
    EXPECT_EQ(dialog.log, std::vector<std::string>{"init"});
    CRect client;
    dialog.GetClientRect(&client);
    EXPECT_EQ(client, CRect(0, 0, 482, 306));
    ASSERT_EQ(dialog.children().size(), 5u);
    EXPECT_EQ(placeOf(0), QRect(9, 0, 288, 293)); // the frame holds (24, 24)-(280, 280)
    EXPECT_EQ(placeOf(1), QRect(306, 13, 27, 13));
    // The Clear button maps to 306, 273 and 63 by 20, since 12 units give 19.5, rounded up to 20.
    EXPECT_EQ(placeOf(4), QRect(306, 273, 63, 20));
    // The spinner sits inside its buddy's right edge.
    EXPECT_EQ(placeOf(2).left(), 342);
    // The edit is 30 units, or 45 pixels, wide from 342, so the spinner's right edge is 386.
    EXPECT_EQ(placeOf(3).right(), placeOf(2).left() + 45 - 1);
    // The group box and the label share IDC_STATIC, and the lookup returns the first of them.
    EXPECT_EQ(dialog.GetDlgItem(IDC_STATIC), dialog.children()[0]);
    CString text;
    dialog.GetDlgItemText(IDC_STATIC, text);
    EXPECT_EQ(text, L"Map");
}

TEST_F(DialogTest, TheFirstTabStopHasTheFocus) {
    ASSERT_TRUE(dialog.Create(kTemplateId));
    dialog.m_hWnd->activateWindow();
    QApplication::processEvents();
    // The edit is the first item with WS_TABSTOP; the group box and the label come earlier but
    // have none.
    EXPECT_EQ(CWnd::GetFocus(), dialog.GetDlgItem(kEditId));
}

TEST_F(DialogTest, EnterIsOkAndEscIsCancel) {
    ASSERT_TRUE(dialog.Create(kTemplateId));
    QWidget* box = dialog.GetDlgItem(kEditId)->m_hWnd;
    press(box, Qt::Key_Return);
    // Return on the edit and Enter on the dialog each call OnOK and log "ok", but neither ends the
    // dialog, since closeOnOk is false.
    press(dialog.m_hWnd, Qt::Key_Enter);
    EXPECT_FALSE(dialog.ended());
    press(box, Qt::Key_Escape);
    EXPECT_TRUE(dialog.ended());
    EXPECT_EQ(dialog.result(), IDCANCEL);
    EXPECT_EQ(dialog.log, (std::vector<std::string>{"init", "ok", "ok", "cancel"}));
}

TEST_F(DialogTest, ClosingTheWindowIsCancel) {
    ASSERT_TRUE(dialog.Create(kTemplateId));
    QCloseEvent close;
    // A close event is treated like Esc, as cancel.
    QApplication::sendEvent(dialog.m_hWnd, &close);
    EXPECT_TRUE(dialog.ended());
    EXPECT_EQ(dialog.result(), IDCANCEL);
}

TEST_F(DialogTest, MenuItemsSendTheirCommands) {
    ASSERT_TRUE(dialog.Create(kTemplateId));
    auto* bar = dialog.m_hWnd->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->actions().size(), 1);
    EXPECT_EQ(bar->actions()[0]->text(), QStringLiteral("File"));
    const auto items = bar->actions()[0]->menu()->actions();
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[0]->text(), QStringLiteral("New"));
    EXPECT_TRUE(items[1]->isSeparator());
    EXPECT_TRUE(items[0]->shortcut().isEmpty());
    // The action and TriggerMenuItem both run OnNew; an id with no handler returns false and logs
    // nothing.
    items[0]->trigger();
    EXPECT_TRUE(dialog.TriggerMenuItem(kNewId));
    EXPECT_FALSE(dialog.TriggerMenuItem(4242));
    EXPECT_EQ(dialog.log, (std::vector<std::string>{"init", "new", "new"}));
}

TEST_F(DialogTest, TheMenuTheControlsAndTheMessageBoxesShareTheDialogsFont) {
    ASSERT_TRUE(dialog.Create(kTemplateId));
    const QFont font = dialog.clientWidget()->font();
    EXPECT_NE(font, QApplication::font());
    auto* bar = dialog.m_hWnd->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->font(), font);
    EXPECT_EQ(bar->actions()[0]->menu()->font(), font);
    for (CWnd* control : dialog.children())
        EXPECT_EQ(control->m_hWnd->font(), font) << control->GetDlgCtrlID();

    QFont boxFont;
    // MessageBox blocks in its own loop; this zero timer fires inside that loop, reads the box's
    // font and closes it so that MessageBox returns.
    QTimer::singleShot(0, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(window); box && box->isVisible()) {
                boxFont = box->font();
                box->done(QMessageBox::Ok);
            }
        }
    });
    dialog.MessageBox(L"Bye .");
    EXPECT_EQ(boxFont, font);
}

TEST_F(DialogTest, DoModalRunsUntilTheDialogEnds) {
    // The timer fires inside DoModal's loop; Quit then cancels, and DoModal returns IDCANCEL and
    // clears m_hWnd.
    QTimer::singleShot(0, [this] { dialog.TriggerMenuItem(kQuitId); });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.log, (std::vector<std::string>{"init", "quit", "cancel"}));
    EXPECT_EQ(dialog.m_hWnd, nullptr);
}

TEST_F(DialogTest, DoModalWithoutTemplateFails) {
    CDialog missing(4711);
    // 4711 is never registered, so DoModal returns -1 without running a loop.
    EXPECT_EQ(missing.DoModal(), -1);
}
