#pragma once
// The static control: a text, or a surface that its subclass paints. Without SS_NOTIFY it lets
// the mouse through to the window below.

#include "cwnd.h"

class CStatic : public CWnd {
public:
    CStatic() = default;

    virtual BOOL Create(LPCTSTR text, DWORD style, const RECT& rect, CWnd* parent,
                        UINT id = 0xFFFF);

protected:
    Widgets CreateWidgets(QWidget* parentClient, const CREATESTRUCT& cs) override;
    void PresentText() override;
};
