#pragma once
// The button control: a push button, which tells its parent BN_CLICKED, or a group box, a frame
// whose caption is the window's text.

#include "cwnd.h"

class CButton : public CWnd {
public:
    CButton() = default;

    virtual BOOL Create(LPCTSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id);
    // Presses the button as a click would.
    void Click();

protected:
    // A push button keeps the moves while it is held; a group box takes no mouse at all.
    bool capturesWhilePressed() const override { return true; }
    Widgets CreateWidgets(QWidget* parentClient, const CREATESTRUCT& cs) override;
    void PresentText() override;
};
