/*
 * Forwards a message sent to a handle to the CWnd behind that handle.
 */
#include "send_message.h"

#include "cwnd.h"

LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* wnd = CWnd::FromHandle(window);
    return wnd != nullptr ? wnd->SendMessage(message, wParam, lParam) : 0;
}
