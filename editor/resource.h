/*
 * Numeric ids tying the registered dialog, menu and icon templates and the dialog's controls and
 * menu commands to their message map entries and lookups.
 */
#pragma once

// Resource and control ids of the editor.
constexpr unsigned IDD_MAIN_DIALOG = 102;
constexpr unsigned IDR_MAIN_ICON = 128;
constexpr unsigned IDR_MAIN_MENU = 129;
constexpr int IDC_MAP_VIEW = 150;
constexpr int IDC_LEVEL_SPIN = 1000;
constexpr int IDC_LEVEL_EDIT = 1001;
constexpr int IDC_TILE_SPIN = 1008;
constexpr int IDC_TILE_EDIT = 1010;
constexpr int IDC_CLEAR = 1011;
constexpr unsigned ID_MAP_QUIT = 32771;
constexpr unsigned ID_MAP_NEW = 32776;
constexpr unsigned ID_MAP_LOAD = 32777;
constexpr unsigned ID_MAP_SAVE = 32778;
