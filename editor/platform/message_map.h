/*
 * Builds each class's message map as a static array of entries. Each entry pairs a message, and
 * for WM_COMMAND and WM_NOTIFY a code and an id, with a captureless lambda. The lambda unpacks
 * wParam and lParam and calls the member on the object cast down to the class. GetThisMessageMap
 * returns the class's own map, which links to its base class's GetThisMessageMap; GetMessageMap is
 * the virtual that starts from the object's class. The handler macros must stand between
 * BEGIN_MESSAGE_MAP and END_MESSAGE_MAP, because they use the ThisClass alias declared there and
 * expand to array elements.
 */
#pragma once
// Message maps: each window class lists the messages it handles, searched from the most
// derived class to CWnd; a message no map handles goes to the class's DefWindowProc.
//
//   class CMyWnd : public CWnd { ... DECLARE_MESSAGE_MAP() };
//   BEGIN_MESSAGE_MAP(CMyWnd, CWnd)
//       ON_WM_PAINT()
//       ON_COMMAND(ID_SOMETHING, &CMyWnd::OnSomething)
//   END_MESSAGE_MAP()

#include "cdc.h"
#include "geometry.h"
#include "wintypes.h"

// Only declared, which is enough for the CWnd* parameter of handlers.
class CWnd;

struct MessageMapEntry {
    // The message this entry answers; 0 only in the closing entry written by END_MESSAGE_MAP.
    UINT message = 0;
    UINT code = 0; // notification code of WM_COMMAND and WM_NOTIFY
    int id = 0;    // control or command id of WM_COMMAND and WM_NOTIFY
    // A plain function pointer, so the lambdas of the ON_ macros must capture nothing; it gets the
    // window as CWnd* and the raw parameters, and its value is the message's result.
    LRESULT (*handler)(CWnd* self, WPARAM wParam, LPARAM lParam) = nullptr;
};

// One map per class, made as a function-local static the first time its GetThisMessageMap is
// called.
struct MessageMap {
    // The base class's GetThisMessageMap rather than its map, so the base map is made only when
    // the chain is followed.
    const MessageMap* (*base)() = nullptr;
    const MessageMapEntry* entries = nullptr; // ends with an entry without handler
};

// A drawing context lent to a handler for the length of one call.
class BorrowedDC : public CDC {
public:
    // Attaches the handle for the length of one handler call.
    explicit BorrowedDC(HDC hdc) { Attach(hdc); }
    // Detaches before CDC's own destruction, so the context is attached only while the handler
    // runs.
    ~BorrowedDC() override { Detach(); }
};

// Declares the static map getter and overrides GetMessageMap, so the class needs a base with a
// virtual GetMessageMap.
#define DECLARE_MESSAGE_MAP()                                                                      \
protected:                                                                                         \
    static const MessageMap* GetThisMessageMap();                                                  \
    const MessageMap* GetMessageMap() const override;

// Opens the bodies of both functions and the entries array. ThisClass is maybe_unused because a
// map with no entries never names it, and TheBaseClass is used by END_MESSAGE_MAP to link the base
// map.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                     \
    const MessageMap* theClass::GetMessageMap() const {                                            \
        return GetThisMessageMap();                                                                \
    }                                                                                              \
    const MessageMap* theClass::GetThisMessageMap() {                                              \
        using ThisClass [[maybe_unused]] = theClass;                                               \
        using TheBaseClass = baseClass;                                                            \
        static const MessageMapEntry entries[] = {

// clang-format off
#define END_MESSAGE_MAP()                                                                          \
            {0, 0, 0, nullptr}};                                                                   \
        static const MessageMap map{&TheBaseClass::GetThisMessageMap, entries};                    \
        return &map;                                                                               \
    }
// clang-format on

// int OnCreate(LPCREATESTRUCT); -1 refuses the creation.
#define ON_WM_CREATE()                                                                             \
    {WM_CREATE, 0, 0, [](CWnd* w, WPARAM, LPARAM l) -> LRESULT {                                   \
         return static_cast<ThisClass*>(w)->OnCreate(reinterpret_cast<LPCREATESTRUCT>(l));         \
     }},

// void OnPaint();
#define ON_WM_PAINT()                                                                              \
    {WM_PAINT, 0, 0, [](CWnd* w, WPARAM, LPARAM) -> LRESULT {                                      \
         static_cast<ThisClass*>(w)->OnPaint();                                                    \
         return 0;                                                                                 \
     }},

// void OnMouseMove(UINT nFlags, CPoint point);
#define ON_WM_MOUSEMOVE()                                                                          \
    {WM_MOUSEMOVE, 0, 0, [](CWnd* w, WPARAM wp, LPARAM l) -> LRESULT {                             \
         static_cast<ThisClass*>(w)->OnMouseMove(UINT(wp), CPoint(l));                             \
         return 0;                                                                                 \
     }},

// BOOL OnEraseBkgnd(CDC* pDC);
#define ON_WM_ERASEBKGND()                                                                         \
    {WM_ERASEBKGND, 0, 0, [](CWnd* w, WPARAM wp, LPARAM) -> LRESULT {                              \
         BorrowedDC dc(reinterpret_cast<HDC>(wp));                                                 \
         return static_cast<ThisClass*>(w)->OnEraseBkgnd(&dc);                                     \
     }},

// void OnSysCommand(UINT nID, LPARAM lParam);
#define ON_WM_SYSCOMMAND()                                                                         \
    {WM_SYSCOMMAND, 0, 0, [](CWnd* w, WPARAM wp, LPARAM l) -> LRESULT {                            \
         static_cast<ThisClass*>(w)->OnSysCommand(UINT(wp), l);                                    \
         return 0;                                                                                 \
     }},

// HCURSOR OnQueryDragIcon();
#define ON_WM_QUERYDRAGICON()                                                                      \
    {WM_QUERYDRAGICON, 0, 0, [](CWnd* w, WPARAM, LPARAM) -> LRESULT {                              \
         return reinterpret_cast<LRESULT>(static_cast<ThisClass*>(w)->OnQueryDragIcon());          \
     }},

// void OnClose();
#define ON_WM_CLOSE()                                                                              \
    {WM_CLOSE, 0, 0, [](CWnd* w, WPARAM, LPARAM) -> LRESULT {                                      \
         static_cast<ThisClass*>(w)->OnClose();                                                    \
         return 0;                                                                                 \
     }},

// LRESULT memberFxn(WPARAM, LPARAM);
#define ON_MESSAGE(message, memberFxn)                                                             \
    {message, 0, 0, [](CWnd* w, WPARAM wp, LPARAM l) -> LRESULT {                                  \
         return (static_cast<ThisClass*>(w)->*(memberFxn))(wp, l);                                 \
     }},

// A command of a menu item or a control notification: void memberFxn();
#define ON_CONTROL(code, id, memberFxn)                                                            \
    {WM_COMMAND, UINT(code), int(id), [](CWnd* w, WPARAM, LPARAM) -> LRESULT {                     \
         (static_cast<ThisClass*>(w)->*(memberFxn))();                                             \
         return 0;                                                                                 \
     }},
// A command is a WM_COMMAND with code 0, the same code as BN_CLICKED, so a menu command and a
// button click with the same id match the same kind of entry.
#define ON_COMMAND(id, memberFxn) ON_CONTROL(0, id, memberFxn)
// Since BN_CLICKED is 0, this builds the same entry as ON_COMMAND for the same id.
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
// EN_CHANGE is 0x0300, the code that WM_COMMAND carries in the high word of wParam.
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)

// void memberFxn(NMHDR* pNMHDR, LRESULT* pResult); *pResult starts at 0.
#define ON_NOTIFY(code, id, memberFxn)                                                             \
    {WM_NOTIFY, UINT(code), int(id), [](CWnd* w, WPARAM, LPARAM l) -> LRESULT {                    \
         LRESULT result = 0;                                                                       \
         (static_cast<ThisClass*>(w)->*(memberFxn))(reinterpret_cast<NMHDR*>(l), &result);         \
         return result;                                                                            \
     }},
