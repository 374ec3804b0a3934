#pragma once
// The drawing context of one WM_PAINT: made, it begins painting (with WM_ERASEBKGND first when
// the window asked for erasing); destroyed, it ends painting. It draws into the window's
// picture, which reaches the widget in one transfer when the paint ends.

#include "cdc.h"

class CWnd;

class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* wnd);
    ~CPaintDC() override;

    PAINTSTRUCT m_ps;

protected:
    HWND m_hWnd;
};

HDC BeginPaint(HWND hWnd, PAINTSTRUCT* ps);
BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* ps);
