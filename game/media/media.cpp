#include "media.h"

#include "datafile_load.h"
#include "drawn_areas.h"
#include "lit_cells.h"
#include "shown_picture.h"
#include "timer_tick.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

DATAFILE* assets = nullptr;
void (*frameShown)(BITMAP* frame) = nullptr;
void (*frameCleared)(BITMAP* frame) = nullptr;

namespace {

// None while the window's picture is unknown. Where no Media releases it (tests, benchmarks) it
// is left to the end of the process: Allegro may have shut down before static destructors run.
ShownPicture* shownPicture = nullptr;

const int kAssetTypes[ASSET_COUNT] = {
    DAT_BITMAP, DAT_BITMAP, DAT_BITMAP, DAT_BITMAP, DAT_BITMAP, DAT_BITMAP,
    DAT_BITMAP, DAT_BITMAP, DAT_BITMAP, DAT_BITMAP, DAT_BITMAP, DAT_SAMPLE,
    DAT_SAMPLE, DAT_SAMPLE, DAT_SAMPLE, DAT_SAMPLE, DAT_FONT,   DAT_PALETTE,
};

const char* const damagedAssets = "assets.dat is damaged: its objects do not match the game.";

[[noreturn]] void fail(const char* message, int code) {
    allegro_message("%s", message);
    std::exit(code);
}

// Nothing can be drawn without Allegro's system driver, the display and the two bitmaps. Where
// Allegro gives no reason, the one given here stands in for it.
void requireDrawing(bool ok, const char* what, const std::string& otherwise = "") {
    if (!ok) {
        std::string reason = allegro_error[0] ? allegro_error : otherwise;
        allegro_message("Cannot %s.\n%s%s", what, reason.c_str(), reason.empty() ? "" : "\n");
        std::exit(1);
    }
}

// Allegro's X system driver fails without a word when it cannot open the X display.
std::string unreachedDisplay() {
    const char* display = std::getenv("DISPLAY");
    if (!display || !display[0]) {
        return "DISPLAY is not set, so there is no X display to open the window on.";
    }
    return std::string("The X display \"") + display + "\" named in DISPLAY cannot be reached.";
}

// Black is 0 at every colour depth but 8 bits, which the game does not use.
void clearAreas(BITMAP* bitmap, const std::vector<Area>& areas) {
    int pixelBytes = (bitmap_color_depth(bitmap) + 7) / 8;
    for (const Area& area : areas) {
        for (int y = area.top; y <= area.bottom; ++y) {
            std::memset(bitmap->line[y] + area.left * pixelBytes, 0,
                        (area.right - area.left + 1) * pixelBytes);
        }
    }
}

} // namespace

bool followsAssetTable(const DATAFILE* data) {
    // A shorter file ends with its DAT_END entry, which matches no expected type.
    for (int i = 0; i < ASSET_COUNT; ++i) {
        if (data[i].type != kAssetTypes[i] || !data[i].dat) {
            return false;
        }
    }
    return true;
}

Media::Media() {
    requireDrawing(allegro_init() == 0, "start the graphics system", unreachedDisplay());
    set_uformat(U_ASCII);
    install_keyboard();
    install_mouse();
    reserve_voices(4, 0);
    install_sound(DIGI_AUTODETECT, MIDI_AUTODETECT, nullptr);
    tickCount.store(0);
    LOCK_FUNCTION(onTick);
    install_int(onTick, 10);
    set_color_depth(32);
    show_os_cursor(MOUSE_CURSOR_ARROW);
    requireDrawing(set_gfx_mode(GFX_AUTODETECT_WINDOWED, kWindowWidth, kWindowHeight, 0, 0) == 0,
                   "open the 512 x 528 window");
    requireDrawing(makeDrawingBitmaps(), "create the drawing bitmaps");
    packfile_password(KRAMBOLT_DATAFILE_PASSWORD);
    DatafileLoad load = loadCheckedDatafile("assets.dat", ASSET_COUNT, assets);
    if (load == DatafileLoad::Damaged) {
        fail(damagedAssets, 1);
    }
    if (load == DatafileLoad::NotFound) {
        fail("assets.dat not found.", 1);
    }
    if (!followsAssetTable(assets)) {
        fail(damagedAssets, 1);
    }
    font = static_cast<FONT*>(assets[ASSET_FONT].dat);
    set_palette(static_cast<RGB*>(assets[ASSET_PALETTE].dat));
    set_window_title("Krambolt");
}

Media::~Media() {
    destroyDrawingBitmaps();
    unload_datafile(assets);
    remove_sound();
}

void flip() {
    // A back buffer made anew may hold anything, not only what the helpers noted.
    bool pictureLost = !shownPicture;
    if (pictureLost) {
        shownPicture = new ShownPicture(backBuffer);
    }
    shownPicture->show(backBuffer, screen, drawnAreas.nextFrame());
    if (frameShown) {
        frameShown(backBuffer);
    }
    if (pictureLost) {
        clear_bitmap(backBuffer);
    } else {
        clearAreas(backBuffer, drawnAreas.lastDrawn());
    }
    drawnAreas.backBufferCleared();
    if (frameCleared) {
        frameCleared(backBuffer);
    }
}

void windowPictureLost() {
    drawnAreas.backBufferUnknown();
    litCells.unknown();
    delete shownPicture;
    shownPicture = nullptr;
}
