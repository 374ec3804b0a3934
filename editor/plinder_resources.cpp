/*
 * Builds the main dialog's template, its File menu and its icon in code and registers them under
 * the ids that the dialog and its constructor load. The registration runs inside a function-local
 * static's initialiser, so it happens once, on the first Register call, and later calls only
 * return the instance handle.
 */
#include "plinder_resources.h"

#include "plinder_icon.h"
#include "resource.h"
#include "resources.h"

namespace {

DialogTemplate mainDialog() {
    DialogTemplate dialog;
    dialog.cx = 321;
    dialog.cy = 188;
    dialog.caption = L"plinder";
    dialog.fontName = L"MS Shell Dlg";
    dialog.pointSize = 8;
    dialog.style = DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU;
    dialog.exStyle = WS_EX_APPWINDOW | WS_EX_CLIENTEDGE;
    dialog.menuId = IDR_MAIN_MENU;
    // The level spinner has no UDS_SETBUDDYINT, so the dialog writes the level text itself; the
    // tile spinner has it and shows its position in the read-only tile box, its auto-buddy being
    // the control created just before it.
    dialog.items = {
        {WC_BUTTON, L"Map", IDC_STATIC, 6, 0, 192, 180, BS_GROUPBOX},
        {WC_STATIC, L"Level", IDC_STATIC, 204, 8, 18, 8, SS_LEFT | WS_GROUP},
        {WC_EDIT, L"", IDC_LEVEL_EDIT, 228, 6, 30, 12,
         ES_NUMBER | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP},
        {UPDOWN_CLASS, L"", IDC_LEVEL_SPIN, 258, 6, 11, 12,
         UDS_WRAP | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS | WS_TABSTOP},
        {WC_STATIC, L"Tile", IDC_STATIC, 204, 26, 12, 8, SS_LEFT | WS_GROUP},
        {WC_EDIT, L"", IDC_TILE_EDIT, 228, 24, 30, 12,
         ES_READONLY | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP},
        {UPDOWN_CLASS, L"", IDC_TILE_SPIN, 258, 24, 11, 12,
         UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS},
        {WC_BUTTON, L"Clear", IDC_CLEAR, 204, 168, 42, 12, BS_PUSHBUTTON | WS_TABSTOP},
    };
    return dialog;
}

MenuTemplate mainMenu() {
    return MenuTemplate{
        {MenuPopup(L"File", {MenuCommand(L"New", ID_MAP_NEW), MenuSeparator(),
                             MenuCommand(L"Load", ID_MAP_LOAD), MenuCommand(L"Save", ID_MAP_SAVE),
                             MenuSeparator(), MenuCommand(L"Quit", ID_MAP_QUIT)})}};
}

} // namespace

HINSTANCE PlinderResources::Register() {
    static const bool registered = [] {
        RegisterDialogTemplate(IDD_MAIN_DIALOG, mainDialog());
        RegisterMenuTemplate(IDR_MAIN_MENU, mainMenu());
        AfxRegisterIconResource(IDR_MAIN_ICON, kPlinderIconXpm);
        return true;
    }();
    (void)registered;
    return AfxGetInstanceHandle();
}
