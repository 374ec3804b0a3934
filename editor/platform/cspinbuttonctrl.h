#pragma once
// The up-down control. A step (an arrow pressed, then again while it is held, by larger steps
// the longer it is held; or Up and Down in the buddy with UDS_ARROWKEYS, by one) first proposes
// its change to the parent with UDN_DELTAPOS (an NMUPDOWN with the position and the change); a
// non-zero answer stops it, otherwise the position moves by the change, clamped to the range or
// wrapped with UDS_WRAP, and with UDS_SETBUDDYINT the buddy shows it. The range starts as 100..0
// and the position as 0. With UDS_AUTOBUDDY the window created just before it is its buddy, and
// with UDS_ALIGNRIGHT it sits inside the buddy's right edge. Messages: UDM_SETRANGE,
// UDM_GETRANGE, UDM_SETRANGE32, UDM_GETRANGE32, UDM_SETPOS, UDM_GETPOS, UDM_SETPOS32,
// UDM_GETPOS32, UDM_SETBUDDY, UDM_GETBUDDY.

#include "cwnd.h"

class CSpinButtonCtrl : public CWnd {
public:
    CSpinButtonCtrl() = default;

    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    int GetPos32() const { return m_position; }
    void SetPos32(int position);
    void SetRange32(int lower, int upper);
    void GetRange32(int& lower, int& upper) const;
    CWnd* GetBuddy() const { return m_buddy; }
    CWnd* SetBuddy(CWnd* buddy);
    // One step as the arrows make it: up moves toward the upper end of the range.
    void Step(bool up, int size = 1);

protected:
    // An arrow keeps the moves while it is held.
    bool capturesWhilePressed() const override { return true; }
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    Widgets CreateWidgets(QWidget* parentClient, const CREATESTRUCT& cs) override;

private:
    CWnd* previousSibling() const;
    void takeBuddy(CWnd* buddy);
    void readBuddy();
    void showOnBuddy();
    int clampOrWrap(int position) const;

    int m_lower = 100;
    int m_upper = 0;
    int m_position = 0;
    CWnd* m_buddy = nullptr;
};
