/*
 * Implements the fixture's helpers around one CplinderDlg run modally. SetUp makes the dialog the
 * application's main window and TearDown clears it, so each test starts and ends with no main
 * window left over. run queues the test script on a zero-delay timer, so the script runs inside
 * DoModal's own event loop. The other helpers act on the live dialog from inside that script: they
 * read control texts, reach the Qt widgets behind control ids, send keys, mouse events and menu
 * commands, answer file dialogs, and read or write the view's cell array directly.
 */
#include "plinder_dialog_fixture.h"

#include "cspinbuttonctrl.h"
#include "editor_app_naming.h"
#include "plinder_app.h"

#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

void PlinderDialogTest::SetUpTestSuite() {
    ensureEditorApplication();
}

void PlinderDialogTest::SetUp() {
    theApp.m_pMainWnd = &m_dialog;
}

void PlinderDialogTest::TearDown() {
    theApp.m_pMainWnd = nullptr;
}

// The captured reference to script stays valid because the timer fires inside DoModal, before run
// returns. The fallback EndDialog(IDCANCEL) makes DoModal return when a script leaves the dialog
// open; without it the test would wait forever.
std::intptr_t PlinderDialogTest::run(const std::function<void()>& script) {
    QTimer::singleShot(0, [this, &script] {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_dialog.GetSafeHwnd()));
        script();
        if (!m_dialog.ended()) {
            m_dialog.EndDialog(IDCANCEL);
        }
    });
    return m_dialog.DoModal();
}

CString PlinderDialogTest::caption() const {
    CString text;
    m_dialog.GetWindowText(text);
    return text;
}

CString PlinderDialogTest::controlText(int id) const {
    CString text;
    m_dialog.GetDlgItemText(id, text);
    return text;
}

QWidget* PlinderDialogTest::controlWidget(int id) const {
    CWnd* control = m_dialog.GetDlgItem(id);
    return control != nullptr ? control->GetSafeHwnd() : nullptr;
}

// A control id may name the edit itself or a widget that wraps one, so this falls back to the
// wrapper's first QLineEdit child. It returns null when the id has no control.
QLineEdit* PlinderDialogTest::lineEdit(int id) const {
    QWidget* widget = controlWidget(id);
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        return edit;
    }
    return widget != nullptr ? widget->findChild<QLineEdit*>() : nullptr;
}

// Ctrl+A then Delete empties the box, and keyClicks sends one key per character. This way the
// dialog's change handling runs after each character, and an empty text leaves the box empty.
void PlinderDialogTest::typeIntoMapBox(const QString& text) {
    QLineEdit* box = lineEdit(IDC_LEVEL_EDIT);
    ASSERT_NE(box, nullptr);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
}

void PlinderDialogTest::pressKey(int id, int key) {
    QLineEdit* box = lineEdit(id);
    ASSERT_NE(box, nullptr);
    QTest::keyClick(box, static_cast<Qt::Key>(key));
}

void PlinderDialogTest::stepTileSpinner(bool up, int size) {
    // The cast assumes the control behind IDC_TILE_SPIN is a CSpinButtonCtrl; nothing here checks
    // that or checks for null.
    auto* spinner = static_cast<CSpinButtonCtrl*>(m_dialog.GetDlgItem(IDC_TILE_SPIN));
    spinner->Step(up, size);
}

QToolButton* PlinderDialogTest::spinnerArrow(int id, bool up) const {
    QWidget* spinner = controlWidget(id);
    const auto arrows =
        spinner != nullptr ? spinner->findChildren<QToolButton*>() : QList<QToolButton*>();
    // Exactly two tool buttons are expected, the first being the up arrow. Any other count gives
    // null so that callers can ASSERT on it.
    return arrows.size() == 2 ? arrows[up ? 0 : 1] : nullptr;
}

void PlinderDialogTest::command(UINT id) {
    ASSERT_TRUE(m_dialog.TriggerMenuItem(id));
}

QString PlinderDialogTest::qt(const std::filesystem::path& path) {
    return QString::fromStdWString(path.wstring());
}

// The answer must exist before the command, because the file dialog opens and closes inside
// command. answered() is read only after the command returns.
void PlinderDialogTest::save(const std::filesystem::path& path) {
    FileDialogAnswer answer(qt(path));
    command(ID_MAP_SAVE);
    EXPECT_TRUE(answer.answered());
}

void PlinderDialogTest::load(const std::filesystem::path& path) {
    FileDialogAnswer answer(qt(path));
    command(ID_MAP_LOAD);
    EXPECT_TRUE(answer.answered());
}

namespace {

QPoint inWindow(const CplinderDlg& dialog, QPoint at) {
    // The client point is translated into the top-level window's coordinates, because the QTest
    // mouse calls below post their events to that window's QWindow.
    return dialog.clientWidget()->mapTo(dialog.GetSafeHwnd(), at);
}

} // namespace

void PlinderDialogTest::pointerPress(QPoint at, Qt::MouseButton button) {
    QTest::mousePress(m_dialog.GetSafeHwnd()->windowHandle(), button, {}, inWindow(m_dialog, at));
}

void PlinderDialogTest::pointerMove(QPoint at) {
    QTest::mouseMove(m_dialog.GetSafeHwnd()->windowHandle(), inWindow(m_dialog, at));
}

void PlinderDialogTest::pointerRelease(QPoint at, Qt::MouseButton button) {
    QTest::mouseRelease(m_dialog.GetSafeHwnd()->windowHandle(), button, {}, inWindow(m_dialog, at));
}

COLORREF PlinderDialogTest::viewPixel(int x, int y) {
    // UpdateWindow runs any pending paint first, so the picture reflects cells changed just
    // before.
    m_dialog.m_view.UpdateWindow();
    return m_dialog.m_view.paintPicture().pixel(x, y);
}

std::int8_t& PlinderDialogTest::cell(int map, int x, int y) {
    // Each map holds 32 by 32 cells stored x-major, for example map 1, x 2, y 3 is index 1024 + 64
    // + 3 = 1091. There is no bounds check.
    return m_dialog.m_view.m_cells[map * 1024 + x * 32 + y];
}

void PlinderDialogTest::paintCell(int map, int x, int y, int value) {
    cell(map, x, y) = static_cast<std::int8_t>(value);
    m_dialog.m_view.m_modified = true;
    // Setting m_modified and calling UpdateTitle makes the caption show "[modified]", as a stroke
    // with the pointer would.
    m_dialog.m_view.UpdateTitle();
}
