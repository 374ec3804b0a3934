/*
 * Builds a dialog from its template. createFromTemplate creates the frame window, and this class's
 * CreateWidgets supplies a QDialog frame: an optional menu bar above a fixed-size client widget.
 * Each template item then becomes a child control. Create sends WM_INITDIALOG and shows the frame.
 * DoModal also runs the QDialog's exec loop until EndDialog calls done. Keys, close requests and
 * menu actions all become WM_COMMAND messages sent to the dialog. DestroyWindow clears m_dialog,
 * so later calls find no frame.
 */
#include "cdialog.h"

#include "bridged_widget.h"
#include "cbutton.h"
#include "cedit.h"
#include "cspinbuttonctrl.h"
#include "cstatic.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>
#include <cwchar>

namespace {

// Marks the actions made from menu items, so that TriggerMenuItem can find one by id among all the
// frame's actions.
constexpr const char* kCommandProperty = "plinderCommandId";

QString toQString(const wchar_t* text) {
    // A null text becomes an empty string.
    return QString::fromWCharArray(text ? text : L"");
}

// The dialog's frame: Enter and Esc become its IDOK and IDCANCEL commands, and closing it
// becomes SC_CLOSE, until the dialog has ended.
class DialogWidget : public BridgedWidget<QDialog> {
public:
    DialogWidget(CDialog* owner, QWidget* parent)
        : BridgedWidget<QDialog>(owner, parent), m_dialog(owner) {}

protected:
    bool event(QEvent* e) override {
        // Once the window is gone or the dialog has ended, a close goes straight to QDialog and
        // can complete. Before that, it goes to the window first.
        if (e->type() == QEvent::Close && (!owner() || m_dialog->ended()))
            return QDialog::event(e);
        return BridgedWidget<QDialog>::event(e);
    }

    void keyPressEvent(QKeyEvent* e) override {
        // The keypad flag is masked because keypad Enter carries it. Any other modifier, as in
        // Ctrl+Enter, is left to default handling.
        if (!owner() || (e->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
            // This calls QWidget's handler and not QDialog's, so QDialog's own Enter and Esc
            // handling (default button, reject) never runs.
            QWidget::keyPressEvent(e);
            return;
        }
        switch (e->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            m_dialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, 0));
            return;
        case Qt::Key_Escape:
            m_dialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, 0));
            return;
        default:
            // Other keys also skip QDialog's handler, for the same reason.
            QWidget::keyPressEvent(e);
        }
    }

private:
    CDialog* m_dialog;
};

// An unknown class name still yields a plain window, so the item exists.
std::unique_ptr<CWnd> makeControl(const wchar_t* windowClass) {
    if (std::wcscmp(windowClass, WC_BUTTON) == 0)
        return std::make_unique<CButton>();
    if (std::wcscmp(windowClass, WC_EDIT) == 0)
        return std::make_unique<CEdit>();
    if (std::wcscmp(windowClass, UPDOWN_CLASS) == 0)
        return std::make_unique<CSpinButtonCtrl>();
    if (std::wcscmp(windowClass, WC_STATIC) == 0)
        return std::make_unique<CStatic>();
    return std::make_unique<CWnd>();
}

// The dialog's font: the application's family at the size of the template's 8 points that the
// dialog units assume (10 pixels), so that every control's text fits the place it is given.
QFont dialogFont() {
    QFont font = QApplication::font();
    font.setPixelSize(10);
    return font;
}

// A popup menu is a window of its own, which would otherwise keep the application's font.
QMenu* addPopup(QWidget* parent, const MenuItemTemplate& entry) {
    auto* menu = new QMenu(toQString(entry.text), parent);
    // The parent must be a QMenuBar or a QMenu; anything that is not a menu bar is cast to QMenu.
    menu->setFont(parent->font());
    if (auto* bar = qobject_cast<QMenuBar*>(parent))
        bar->addMenu(menu);
    else
        static_cast<QMenu*>(parent)->addMenu(menu);
    return menu;
}

void addMenuItems(QMenu* menu, const std::vector<MenuItemTemplate>& items, CDialog* dialog);

QAction* addCommand(QWidget* menu, const MenuItemTemplate& item, CDialog* dialog) {
    auto* action = new QAction(toQString(item.text), menu);
    action->setProperty(kCommandProperty, item.id);
    // The id is copied, so the lambda does not depend on the template item.
    const UINT id = item.id;
    QObject::connect(action, &QAction::triggered, action,
                     [dialog, id] { dialog->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0)); });
    menu->addAction(action);
    return action;
}

void addMenuItems(QMenu* menu, const std::vector<MenuItemTemplate>& items, CDialog* dialog) {
    // Nested popups recurse, each getting its menu's font through addPopup.
    for (const MenuItemTemplate& item : items) {
        if (item.separator)
            menu->addSeparator();
        else if (!item.popup.empty())
            addMenuItems(addPopup(menu, item), item.popup, dialog);
        else
            addCommand(menu, item, dialog);
    }
}

} // namespace

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, &CDialog::OnOK)
ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT templateId, CWnd* parent) : m_templateId(templateId), m_parentWnd(parent) {}

CDialog::~CDialog() {
    DestroyWindow();
    m_controls.clear();
}

std::intptr_t CDialog::DoModal() {
    if (!Create(m_templateId, m_parentWnd))
        return -1;
    // When WM_INITDIALOG already ended the dialog, no loop is run.
    if (!m_ended) {
        m_inModalLoop = true;
        m_dialog->exec();
        m_inModalLoop = false;
    }
    // The result is EndDialog's value, or the 0 that Create set if the loop ended some other way.
    DestroyWindow();
    m_controls.clear();
    return m_result;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
    // Refuses while a window exists, so a dialog cannot be created twice over.
    if (m_hWnd)
        return FALSE;
    m_templateId = templateId;
    m_parentWnd = parent;
    // Reset so that a reused object starts as a fresh dialog.
    m_ended = false;
    m_result = 0;
    if (!createFromTemplate())
        return FALSE;
    // A nonzero answer from WM_INITDIALOG focuses the first tab stop; the default OnInitDialog
    // answers TRUE.
    const BOOL focusFirst = BOOL(SendMessage(WM_INITDIALOG));
    // If initialisation ended or destroyed the dialog, it is never shown, but Create still reports
    // success.
    if (m_ended || !m_hWnd)
        return TRUE;
    m_dialog->show();
    if (focusFirst)
        focusFirstTabStop();
    return TRUE;
}

void CDialog::EndDialog(int result) {
    // m_ended is set before done(), so the close that follows passes straight through DialogWidget
    // to QDialog.
    m_ended = true;
    m_result = result;
    // Before creation or after destruction, only the flag and the result are recorded.
    if (m_dialog)
        m_dialog->done(result);
}

BOOL CDialog::DestroyWindow() {
    // Cleared before the base destroys the widgets, so nothing here keeps the deleted frame.
    m_dialog = nullptr;
    return CWnd::DestroyWindow();
}

BOOL CDialog::OnInitDialog() {
    return TRUE;
}

void CDialog::OnOK() {
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

bool CDialog::TriggerMenuItem(UINT id) {
    if (!m_dialog)
        return false;
    // The first matching action in the frame wins, so with duplicated ids only one item is
    // triggered.
    for (QAction* action : m_dialog->findChildren<QAction*>()) {
        const QVariant command = action->property(kCommandProperty);
        if (command.isValid() && command.toUInt() == id) {
            action->trigger();
            return true;
        }
    }
    return false;
}

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        return OnInitDialog();
    case WM_CLOSE:
        // Closing counts as a cancel, so it runs OnCancel or whatever the map routes IDCANCEL to.
        SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, 0));
        return 0;
    default:
        return CWnd::DefWindowProc(message, wParam, lParam);
    }
}

CWnd::Widgets CDialog::CreateWidgets(QWidget*, const CREATESTRUCT& cs) {
    // The parent window's widget becomes the Qt parent, and the parentClient argument is ignored.
    QWidget* owner = m_parentWnd ? m_parentWnd->m_hWnd : nullptr;
    auto* frame = new DialogWidget(this, owner);
    m_dialog = frame;
    frame->setModal(true);
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    // Without WS_SYSMENU the frame has no system menu and no close button.
    if (DWORD(cs.style) & WS_SYSMENU)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    frame->setWindowFlags(flags);

    // One font for the menu bar, the client area and its controls; the menus and message boxes
    // take it from the frame too.
    frame->setFont(dialogFont());

    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // A fixed size constraint makes the frame exactly the client's size plus the menu bar.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    buildMenu(frame);
    auto* client = new BridgedWidget<QWidget>(this, frame);
    client->setFixedSize(cs.cx, cs.cy);
    layout->addWidget(client);
    // The frame is the window itself; the client is where the controls are placed.
    return {frame, client};
}

bool CDialog::createFromTemplate() {
    m_template = FindDialogTemplate(m_templateId);
    if (!m_template)
        return false;
    // The template's size is in dialog units and becomes pixels here.
    const RECT area{0, 0, DialogUnitsToPixelsX(m_template->cx),
                    DialogUnitsToPixelsY(m_template->cy)};
    // WS_VISIBLE is removed, so the frame is shown only after WM_INITDIALOG, by Create.
    if (!CWnd::Create(L"#32770", m_template->caption, m_template->style & ~WS_VISIBLE, area,
                      nullptr, 0))
        return false;
    m_controls.clear();
    // Template order is also the order focusFirstTabStop searches.
    for (const DialogItemTemplate& item : m_template->items)
        createControl(item);
    return true;
}

void CDialog::createControl(const DialogItemTemplate& item) {
    std::unique_ptr<CWnd> control = makeControl(item.windowClass);
    const int left = DialogUnitsToPixelsX(item.x);
    const int top = DialogUnitsToPixelsY(item.y);
    const RECT area{left, top, left + DialogUnitsToPixelsX(item.cx),
                    top + DialogUnitsToPixelsY(item.cy)};
    // The qualified call uses the base Create whatever the control's own overloads are. WS_CHILD
    // and WS_VISIBLE are always added. A control that fails to create is discarded here.
    if (control->CWnd::Create(item.windowClass, item.text, item.style | WS_CHILD | WS_VISIBLE, area,
                              this, UINT(item.id)))
        m_controls.push_back(std::move(control));
}

void CDialog::buildMenu(QWidget* frame) {
    const MenuTemplate* menu = m_template ? FindMenuTemplate(m_template->menuId) : nullptr;
    if (!menu)
        return;
    auto* bar = new QMenuBar(frame);
    // With the native bar off, the menu stays inside the frame and takes the frame's font.
    bar->setNativeMenuBar(false);
    for (const MenuItemTemplate& entry : menu->items) {
        if (entry.popup.empty())
            addCommand(bar, entry, this);
        else
            addMenuItems(addPopup(bar, entry), entry.popup, this);
    }
    // The layout places the bar above the client widget.
    static_cast<QVBoxLayout*>(frame->layout())->setMenuBar(bar);
}

void CDialog::focusFirstTabStop() {
    // The first control in template order that is a tab stop, enabled and visible gets focus.
    for (const auto& control : m_controls) {
        if ((control->GetStyle() & WS_TABSTOP) && control->IsWindowEnabled() &&
            control->IsWindowVisible()) {
            control->SetFocus();
            return;
        }
    }
}
