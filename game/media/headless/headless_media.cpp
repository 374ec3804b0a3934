#include "headless_media.h"

#include "media.h"

#include <cerrno>
#include <cstdlib>

HeadlessMedia::HeadlessMedia() {
    if (start()) {
        m_standIns = std::make_unique<StandInAssets>();
        take(m_standIns->objects());
    }
}

HeadlessMedia::HeadlessMedia(const std::string& assetsPath) {
    if (!start()) {
        return;
    }
    // The password is set only around this load and cleared after it.
    packfile_password(KRAMBOLT_DATAFILE_PASSWORD);
    m_loaded = load_datafile(assetsPath.c_str());
    packfile_password(nullptr);
    if (!m_loaded) {
        m_error = "cannot load " + assetsPath;
        return;
    }
    take(m_loaded);
}

HeadlessMedia::HeadlessMedia(DATAFILE* (*makeAssets)()) {
    if (start()) {
        take(makeAssets());
    }
}

HeadlessMedia::~HeadlessMedia() {
    // Allegro's own font is put back before the datafile, which may hold the current font, is
    // unloaded.
    if (m_allegroFont) {
        font = m_allegroFont;
    }
    assets = nullptr;
    if (m_loaded) {
        unload_datafile(m_loaded);
    }
    m_standIns.reset();
    destroyDrawingBitmaps();
    allegro_exit();
}

bool HeadlessMedia::start() {
    if (install_allegro(SYSTEM_NONE, &errno, std::atexit) != 0) {
        m_error = "Allegro cannot start on its SYSTEM_NONE driver";
        return false;
    }
    // The window's pixel layout, so that the game's literal 0xRRGGBB colours come out right.
    _rgb_r_shift_32 = 16;
    _rgb_g_shift_32 = 8;
    _rgb_b_shift_32 = 0;
    set_uformat(U_ASCII);
    set_color_depth(32);
    // Kept before take replaces font, so the destructor can restore it.
    m_allegroFont = font;
    if (!makeDrawingBitmaps()) {
        m_error = "cannot create the drawing bitmaps";
        return false;
    }
    return true;
}

void HeadlessMedia::take(DATAFILE* objects) {
    // Objects that fail the check are not installed, though a loaded datafile is still unloaded by
    // the destructor.
    if (!followsAssetTable(objects)) {
        m_error = "the datafile's objects do not match the game";
        return;
    }
    assets = objects;
    font = static_cast<FONT*>(objects[ASSET_FONT].dat);
    set_palette(static_cast<RGB*>(objects[ASSET_PALETTE].dat));
}
