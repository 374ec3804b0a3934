#pragma once
// A dialog made from its template: its controls in template order, its menu, and a modal loop.
// Enter sends IDOK and Esc, the close box and the window manager's close send IDCANCEL, as
// WM_COMMAND to the dialog; the dialog's map routes them to OnOK and OnCancel, which end it.
// A menu item sends its id as WM_COMMAND.

#include "cwnd.h"
#include "resources.h"

#include <memory>
#include <vector>

class QDialog;

class CDialog : public CWnd {
public:
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    ~CDialog() override;

    // Creates the dialog, runs it until EndDialog and destroys its window; gives EndDialog's
    // result, or -1 when the dialog cannot be created.
    virtual std::intptr_t DoModal();
    // Creates the dialog without a loop of its own (shown at once, ended by EndDialog).
    BOOL Create(UINT templateId, CWnd* parent = nullptr);
    void EndDialog(int result);
    BOOL DestroyWindow() override;
    // Whether EndDialog was called since the dialog was created, and its result.
    bool ended() const { return m_ended; }
    int result() const { return m_result; }

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();

    // The dialog's menu command with the id, as a click on the item sends it; false when the
    // menu has no such item.
    bool TriggerMenuItem(UINT id);

protected:
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    Widgets CreateWidgets(QWidget* parentClient, const CREATESTRUCT& cs) override;

    DECLARE_MESSAGE_MAP()

private:
    bool createFromTemplate();
    void createControl(const DialogItemTemplate& item);
    void buildMenu(QWidget* frame);
    void focusFirstTabStop();

    UINT m_templateId;
    CWnd* m_parentWnd;
    const DialogTemplate* m_template = nullptr;
    QDialog* m_dialog = nullptr;
    std::vector<std::unique_ptr<CWnd>> m_controls;
    bool m_ended = false;
    bool m_inModalLoop = false;
    int m_result = 0;
};
