// Windows of the layer: creation, parents and ids, texts, and message maps dispatching at once.

#include "framework.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Logs each handler it reaches; createResult is returned from OnCreate and notifyResult from
// OnDeltaPos, letting tests steer both results.
class RecordingWnd : public CWnd {
public:
    std::vector<std::string> log;
    int createResult = 0;
    LRESULT notifyResult = 0;
    // Left unset until a UDN_DELTAPOS arrives; it holds a copy of the last record.
    NMUPDOWN lastUpDown;

protected:
    int OnCreate(LPCREATESTRUCT cs) {
        // "create 40" shows that the create struct carries the width given to Create.
        log.push_back(cs && cs->cx == 40 ? "create 40" : "create");
        return createResult;
    }
    void OnCommandHundred() { log.push_back("base 100"); }
    void OnCommandHundredOne() { log.push_back("base 101"); }
    void OnEditChange() { log.push_back("change 200"); }
    void OnClicked() { log.push_back("clicked 300"); }
    void OnDeltaPos(NMHDR* header, LRESULT* result) {
        lastUpDown = *reinterpret_cast<NMUPDOWN*>(header);
        log.push_back("deltapos");
        *result = notifyResult;
    }
    void OnSysCommand(UINT id, LPARAM lParam) {
        log.push_back("syscommand");
        // Passing the call on to the base lets the default handling close the window for SC_CLOSE.
        CWnd::OnSysCommand(id, lParam);
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(RecordingWnd, CWnd)
ON_WM_CREATE()
ON_COMMAND(100, &RecordingWnd::OnCommandHundred)
ON_COMMAND(101, &RecordingWnd::OnCommandHundredOne)
ON_EN_CHANGE(200, &RecordingWnd::OnEditChange)
ON_BN_CLICKED(300, &RecordingWnd::OnClicked)
ON_NOTIFY(UDN_DELTAPOS, 400, &RecordingWnd::OnDeltaPos)
ON_WM_SYSCOMMAND()
END_MESSAGE_MAP()

class DerivedWnd : public RecordingWnd {
protected:
    void OnCommandHundredHere() { log.push_back("derived 100"); }

    DECLARE_MESSAGE_MAP()
};

// 100 is mapped again here; the derived map is searched first, so 100 reaches this handler while
// 101 falls through to RecordingWnd's.
BEGIN_MESSAGE_MAP(DerivedWnd, RecordingWnd)
ON_COMMAND(100, &DerivedWnd::OnCommandHundredHere)
END_MESSAGE_MAP()

const CRect kTopLevel(0, 0, 200, 100);

// An exception of the framework's kind that notes its report instead of showing a box.
class NotedException : public CException {
public:
    // Holds a reference, so the log must outlive the exception.
    explicit NotedException(std::vector<std::string>& log) : m_log(log) {}
    // Logging in the destructor shows that the dispatcher deleted the exception.
    ~NotedException() override { m_log.push_back("deleted"); }
    int ReportError(UINT type, UINT) override {
        // Distinguishes the report the dispatcher asks for, a stop icon with an OK button, from
        // any other style.
        m_log.push_back(type == (MB_ICONSTOP | MB_OK) ? "reported with stop icon" : "reported");
        return IDOK;
    }

private:
    std::vector<std::string>& m_log;
};

class ThrowingWnd : public CWnd {
public:
    std::vector<std::string> log;

protected:
    void OnThrow() {
        log.push_back("handler");
        // Thrown by pointer, so whoever catches it must delete it, which the "deleted" entry
        // confirms.
        throw new NotedException(log);
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ThrowingWnd, CWnd)
ON_COMMAND(500, &ThrowingWnd::OnThrow)
END_MESSAGE_MAP()

} // namespace

TEST(LayerWindow, CreateSendsWmCreateWithTheParameters) {
    RecordingWnd wnd;
    ASSERT_TRUE(wnd.Create(nullptr, L"title", WS_POPUP, CRect(0, 0, 40, 30), nullptr, 0));
    EXPECT_EQ(wnd.log, std::vector<std::string>{"create 40"});
    CString title;
    wnd.GetWindowText(title);
    EXPECT_EQ(title, L"title");
}

TEST(LayerWindow, CreateRefusedByOnCreateLeavesNoWindow) {
    RecordingWnd wnd;
    // Returning -1 from OnCreate makes Create fail and leaves m_hWnd null.
    wnd.createResult = -1;
    EXPECT_FALSE(wnd.Create(nullptr, L"", WS_POPUP, kTopLevel, nullptr, 0));
    EXPECT_EQ(wnd.m_hWnd, nullptr);
}

TEST(LayerWindow, MostDerivedMapWinsAndBaseMapsFollow) {
    DerivedWnd wnd;
    ASSERT_TRUE(wnd.Create(nullptr, L"", WS_POPUP, kTopLevel, nullptr, 0));
    wnd.log.clear();
    wnd.SendMessage(WM_COMMAND, MAKEWPARAM(100, 0));
    wnd.SendMessage(WM_COMMAND, MAKEWPARAM(101, 0));
    // An unhandled command logs nothing and raises no error.
    wnd.SendMessage(WM_COMMAND, MAKEWPARAM(102, 0)); // no handler
    EXPECT_EQ(wnd.log, (std::vector<std::string>{"derived 100", "base 101"}));
}

TEST(LayerWindow, CommandsMatchIdAndNotificationCode) {
    RecordingWnd wnd;
    ASSERT_TRUE(wnd.Create(nullptr, L"", WS_POPUP, kTopLevel, nullptr, 0));
    wnd.log.clear();
    // The handler needs both id 200 and EN_CHANGE; code 0 or id 201 reach nothing.
    wnd.SendMessage(WM_COMMAND, MAKEWPARAM(200, EN_CHANGE));
    wnd.SendMessage(WM_COMMAND, MAKEWPARAM(200, 0)); // not a change
    wnd.SendMessage(WM_COMMAND, MAKEWPARAM(201, EN_CHANGE));
    wnd.SendMessage(WM_COMMAND, MAKEWPARAM(300, BN_CLICKED));
    EXPECT_EQ(wnd.log, (std::vector<std::string>{"change 200", "clicked 300"}));
}

TEST(LayerWindow, NotifyPassesTheRecordAndGivesTheHandlersResult) {
    RecordingWnd wnd;
    ASSERT_TRUE(wnd.Create(nullptr, L"", WS_POPUP, kTopLevel, nullptr, 0));
    NMUPDOWN change;
    change.hdr.idFrom = 400;
    change.hdr.code = UDN_DELTAPOS;
    change.iPos = 7;
    change.iDelta = -1;
    wnd.notifyResult = 1;
    // The handler's *result becomes SendMessage's return value, here 1. Id 401 has no entry, so
    // that send returns 0 and logs nothing.
    EXPECT_EQ(wnd.SendMessage(WM_NOTIFY, 400, reinterpret_cast<LPARAM>(&change)), 1);
    EXPECT_EQ(wnd.lastUpDown.iPos, 7);
    EXPECT_EQ(wnd.lastUpDown.iDelta, -1);
    change.hdr.idFrom = 401;
    wnd.log.clear();
    EXPECT_EQ(wnd.SendMessage(WM_NOTIFY, 401, reinterpret_cast<LPARAM>(&change)), 0);
    EXPECT_TRUE(wnd.log.empty());
}

TEST(LayerWindow, SystemCloseGoesOnToDefaultClosing) {
    RecordingWnd wnd;
    ASSERT_TRUE(wnd.Create(nullptr, L"", WS_POPUP, kTopLevel, nullptr, 0));
    wnd.log.clear();
    wnd.SendMessage(WM_SYSCOMMAND, SC_CLOSE);
    EXPECT_EQ(wnd.log, std::vector<std::string>{"syscommand"});
    EXPECT_EQ(wnd.m_hWnd, nullptr); // a plain window is destroyed by WM_CLOSE
}

TEST(LayerWindow, ChildrenKnowTheirParentAndTheParentFindsThemById) {
    CWnd parent;
    ASSERT_TRUE(parent.Create(nullptr, L"", WS_POPUP, kTopLevel, nullptr, 0));
    CStatic first;
    CStatic second;
    CStatic other;
    ASSERT_TRUE(first.Create(L"one", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &parent));
    ASSERT_TRUE(second.Create(L"two", WS_CHILD | WS_VISIBLE, CRect(0, 10, 10, 20), &parent));
    ASSERT_TRUE(other.Create(L"three", WS_CHILD, CRect(0, 20, 10, 30), &parent, 7));
    EXPECT_EQ(first.GetParent(), &parent);
    EXPECT_EQ(CWnd::FromHandle(::GetParent(first.m_hWnd)), &parent);
    EXPECT_EQ(CWnd::FromHandle(first.m_hWnd), &first);
    // Both children created without an id answer to IDC_STATIC, and the lookup returns the first
    // one.
    EXPECT_EQ(parent.GetDlgItem(IDC_STATIC), &first);
    EXPECT_EQ(parent.GetDlgItem(7), &other);
    EXPECT_EQ(parent.GetDlgItem(8), nullptr);

    parent.SetDlgItemText(IDC_STATIC, L"status");
    CString text;
    // Returns the text's length, 6, and only the first child's text changes; second keeps "two".
    EXPECT_EQ(parent.GetDlgItemText(IDC_STATIC, text), 6);
    EXPECT_EQ(text, L"status");
    second.GetWindowText(text);
    EXPECT_EQ(text, L"two");
    parent.SetDlgItemText(8, L"nobody"); // no such control: nothing happens
}

TEST(LayerWindow, ClientRectIsTheWindowsSize) {
    CWnd parent;
    ASSERT_TRUE(parent.Create(nullptr, L"", WS_POPUP, kTopLevel, nullptr, 0));
    CStatic child;
    ASSERT_TRUE(child.Create(L"", WS_CHILD | WS_VISIBLE, CRect(24, 24, 280, 280), &parent, 150));
    CRect client;
    child.GetClientRect(&client);
    // A child placed at (24,24)-(280,280) has a client rect of 256 by 256 at the origin.
    EXPECT_EQ(client, CRect(0, 0, 256, 256));
    RECT viaHandle;
    EXPECT_TRUE(::GetClientRect(child.m_hWnd, &viaHandle));
    EXPECT_EQ(CRect(viaHandle), CRect(0, 0, 256, 256));
}

TEST(LayerWindow, DestroyingTheParentDestroysTheChildWindows) {
    CWnd parent;
    ASSERT_TRUE(parent.Create(nullptr, L"", WS_POPUP, kTopLevel, nullptr, 0));
    CStatic child;
    ASSERT_TRUE(child.Create(L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 5, 5), &parent));
    EXPECT_TRUE(parent.DestroyWindow());
    EXPECT_EQ(child.m_hWnd, nullptr);
    EXPECT_EQ(parent.m_hWnd, nullptr);
}

TEST(LayerWindow, DispatchReportsAndDeletesAFrameworkException) {
    ThrowingWnd wnd;
    ASSERT_TRUE(wnd.Create(nullptr, L"", WS_POPUP, kTopLevel, nullptr, 0));
    // The thrown exception makes SendMessage return 0 after the handler, the report and the
    // deletion, in that order.
    EXPECT_EQ(wnd.SendMessage(WM_COMMAND, MAKEWPARAM(500, 0)), 0);
    EXPECT_EQ(wnd.log, (std::vector<std::string>{"handler", "reported with stop icon", "deleted"}));
    EXPECT_NE(wnd.m_hWnd, nullptr); // the window goes on
}
