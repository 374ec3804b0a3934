#pragma once
// The edit box. Every change of its text, typed or set, tells its parent EN_CHANGE before the
// change returns. ES_NUMBER takes digits only; ES_READONLY refuses typing.

#include "cwnd.h"

class CEdit : public CWnd {
public:
    CEdit() = default;

    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

protected:
    // Selecting with the pointer keeps the moves in the box.
    bool capturesWhilePressed() const override { return true; }
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    Widgets CreateWidgets(QWidget* parentClient, const CREATESTRUCT& cs) override;
    void PresentText() override;
};
