/*
 * Sets up Allegro without a display, creates the three global memory bitmaps, loads the build's
 * datafile and puts its font in place; the first failure stops set-up with its reason in m_error,
 * and the destructor undoes each step that took place.
 */
#include "headless_allegro.h"

#include "media.h"
#include "shipped_data.h"

#include <cerrno>
#include <cstdlib>

HeadlessAllegro::HeadlessAllegro() {
    if (install_allegro(SYSTEM_NONE, &errno, std::atexit) != 0) {
        m_error = "Allegro cannot start on its SYSTEM_NONE driver";
        return;
    }
    set_uformat(U_ASCII);
    // This must come before create_bitmap, which takes the current colour depth.
    set_color_depth(32);
    backBuffer = create_bitmap(512, 528);
    levelLayer = create_bitmap(512, 512);
    screen = create_bitmap(512, 528);
    packfile_password(KRAMBOLT_DATAFILE_PASSWORD);
    assets = load_datafile(shippedDataPath("assets.dat").c_str());
    // Cleared so that later file reads use no password.
    packfile_password(nullptr);
    if (!backBuffer || !levelLayer || !screen) {
        m_error = "cannot create the memory bitmaps";
        return;
    }
    if (!assets || !followsAssetTable(assets)) {
        m_error = "cannot load the build's assets.dat";
        return;
    }
    m_builtInFont = font;
    font = static_cast<FONT*>(assets[ASSET_FONT].dat);
    clear_bitmap(backBuffer);
    clear_bitmap(screen);
    windowPictureLost();
}

HeadlessAllegro::~HeadlessAllegro() {
    // Restored before the datafile is unloaded, since font points into assets.
    if (m_builtInFont) {
        font = m_builtInFont;
    }
    if (assets) {
        unload_datafile(assets);
        assets = nullptr;
    }
    windowPictureLost();
    for (BITMAP** bitmap : {&backBuffer, &levelLayer, &screen}) {
        if (*bitmap) {
            destroy_bitmap(*bitmap);
            *bitmap = nullptr;
        }
    }
}
