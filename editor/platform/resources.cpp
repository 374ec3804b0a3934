/*
 * Keeps dialog and menu templates in two maps keyed by id, and converts dialog units to pixels
 * with a fixed 6 by 13 pixel base unit.
 */
#include "resources.h"

#include <map>

namespace {

// Function-local statics, so a registration made from another file's static initialisation never
// meets a map that is not yet built.
std::map<UINT, DialogTemplate>& dialogs() {
    static std::map<UINT, DialogTemplate> registry;
    return registry;
}

std::map<UINT, MenuTemplate>& menus() {
    static std::map<UINT, MenuTemplate> registry;
    return registry;
}

// The 8-point dialog font's base unit.
constexpr int kBaseUnitX = 6;
constexpr int kBaseUnitY = 13;

} // namespace

void RegisterDialogTemplate(UINT id, DialogTemplate dialog) {
    // A second registration under the same id replaces the first.
    dialogs()[id] = std::move(dialog);
}

void RegisterMenuTemplate(UINT id, MenuTemplate menu) {
    menus()[id] = std::move(menu);
}

const DialogTemplate* FindDialogTemplate(UINT id) {
    auto found = dialogs().find(id);
    // std::map does not move elements on insertion, so the pointer stays valid; a later
    // registration under the same id changes what it points to.
    return found == dialogs().end() ? nullptr : &found->second;
}

const MenuTemplate* FindMenuTemplate(UINT id) {
    auto found = menus().find(id);
    return found == menus().end() ? nullptr : &found->second;
}

int DialogUnitsToPixelsX(int units) {
    // A quarter of 6 pixels: 10 units give MulDiv(10, 6, 4), which is 15 pixels.
    return MulDiv(units, kBaseUnitX, 4);
}

int DialogUnitsToPixelsY(int units) {
    // An eighth of 13 pixels: 8 units give MulDiv(8, 13, 8), which is 13 pixels.
    return MulDiv(units, kBaseUnitY, 8);
}
