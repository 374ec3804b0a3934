#pragma once
// The program's resources: dialog templates in dialog units and menus, registered under their
// ids before they are used (for instance from the constructor of the class that uses them).

#include "wintypes.h"

#include <utility>
#include <vector>

// Window classes of dialog controls.
inline constexpr const wchar_t* WC_BUTTON = L"BUTTON";
inline constexpr const wchar_t* WC_STATIC = L"STATIC";
inline constexpr const wchar_t* WC_EDIT = L"EDIT";
inline constexpr const wchar_t* UPDOWN_CLASS = L"msctls_updown32";

struct DialogItemTemplate {
    const wchar_t* windowClass = WC_STATIC;
    const wchar_t* text = L"";
    int id = IDC_STATIC;
    int x = 0; // position and size in dialog units
    int y = 0;
    int cx = 0;
    int cy = 0;
    DWORD style = 0; // WS_CHILD and WS_VISIBLE are added
};

struct DialogTemplate {
    int cx = 0; // client size in dialog units
    int cy = 0;
    const wchar_t* caption = L"";
    const wchar_t* fontName = L"MS Shell Dlg";
    int pointSize = 8;
    DWORD style = 0;
    DWORD exStyle = 0;
    UINT menuId = 0;                       // 0: no menu
    std::vector<DialogItemTemplate> items; // creation and tab order
};

struct MenuItemTemplate {
    const wchar_t* text = L"";
    UINT id = 0;
    bool separator = false;
    std::vector<MenuItemTemplate> popup; // a popup's items; empty for a command
};

inline MenuItemTemplate MenuCommand(const wchar_t* text, UINT id) {
    return {text, id, false, {}};
}
inline MenuItemTemplate MenuSeparator() {
    return {L"", 0, true, {}};
}
inline MenuItemTemplate MenuPopup(const wchar_t* text, std::vector<MenuItemTemplate> items) {
    return {text, 0, false, std::move(items)};
}

struct MenuTemplate {
    std::vector<MenuItemTemplate> items; // the menu bar's entries
};

void RegisterDialogTemplate(UINT id, DialogTemplate dialog);
void RegisterMenuTemplate(UINT id, MenuTemplate menu);
// Null when nothing is registered under the id.
const DialogTemplate* FindDialogTemplate(UINT id);
const MenuTemplate* FindMenuTemplate(UINT id);

// Dialog units of the 8-point dialog font: a base unit is 6 x 13 pixels, a dialog unit a
// quarter of its width and an eighth of its height.
int DialogUnitsToPixelsX(int units);
int DialogUnitsToPixelsY(int units);
