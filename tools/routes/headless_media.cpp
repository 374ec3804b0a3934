#include "headless_media.h"

#include "media.h"

#include <allegro.h>

#include <cerrno>
#include <cstdlib>

namespace {

DATAFILE standIn[ASSET_COUNT + 1];
PALETTE standInPalette;

} // namespace

HeadlessMedia::HeadlessMedia(const std::string& assetsPath) {
    if (install_allegro(SYSTEM_NONE, &errno, std::atexit) != 0) {
        return;
    }
    // The display's pixel layout, so that the game's literal 0xRRGGBB colours come out right.
    _rgb_r_shift_32 = 16;
    _rgb_g_shift_32 = 8;
    _rgb_b_shift_32 = 0;
    set_uformat(U_ASCII);
    set_color_depth(32);
    backBuffer = create_bitmap(512, 528);
    levelLayer = create_bitmap(512, 512);
    if (!backBuffer || !levelLayer) {
        return;
    }
    clear_bitmap(backBuffer);
    clear_bitmap(levelLayer);
    if (assetsPath.empty()) {
        makeStandInAssets();
        ready = true;
        return;
    }
    // The password is set only around this load and cleared right after, so later packfile reads
    // go without it.
    packfile_password(KRAMBOLT_DATAFILE_PASSWORD);
    assets = load_datafile(assetsPath.c_str());
    packfile_password(nullptr);
    loaded = assets != nullptr;
    ready = loaded && followsAssetTable(assets);
    if (ready) {
        // The font then points into the loaded datafile, which is why the destructor clears it
        // before unloading.
        font = static_cast<FONT*>(assets[ASSET_FONT].dat);
    }
}

HeadlessMedia::~HeadlessMedia() {
    if (loaded) {
        font = nullptr;
        unload_datafile(assets);
    } else {
        for (int i = 0; i < ASSET_COUNT; ++i) {
            if (standIn[i].type == DAT_BITMAP) {
                destroy_bitmap(static_cast<BITMAP*>(standIn[i].dat));
            } else if (standIn[i].type == DAT_SAMPLE) {
                destroy_sample(static_cast<SAMPLE*>(standIn[i].dat));
            }
            standIn[i] = DATAFILE{};
        }
    }
    assets = nullptr;
    if (backBuffer) {
        destroy_bitmap(backBuffer);
    }
    if (levelLayer) {
        destroy_bitmap(levelLayer);
    }
    backBuffer = nullptr;
    levelLayer = nullptr;
    allegro_exit();
}

// Grey tiles, white sprites and silent samples: enough for the game's drawing and sound calls.
void HeadlessMedia::makeStandInAssets() {
    BITMAP* sheet = create_bitmap(64, 240);
    clear_to_color(sheet, 0x808080);
    standIn[ASSET_TILES] = {sheet, DAT_BITMAP, 0, nullptr};
    for (int i = ASSET_PLAYER; i < SFX_DEATH; ++i) {
        BITMAP* sprite = create_bitmap(16, 16);
        clear_to_color(sprite, 0xFFFFFF);
        standIn[i] = {sprite, DAT_BITMAP, 0, nullptr};
    }
    for (int i = SFX_DEATH; i <= SFX_TRAPPED; ++i) {
        // Sixteen 8-bit mono samples; Allegro stores them unsigned, so 128 is silence.
        SAMPLE* sample = create_sample(8, 0, 22050, 16);
        auto* data = static_cast<unsigned char*>(sample->data);
        for (int k = 0; k < 16; ++k) {
            data[k] = 128;
        }
        standIn[i] = {sample, DAT_SAMPLE, 0, nullptr};
    }
    standIn[ASSET_FONT] = {font, DAT_FONT, 0, nullptr};
    standIn[ASSET_PALETTE] = {standInPalette, DAT_PALETTE, 0, nullptr};
    // The DAT_END entry ends the list the way a loaded datafile does, which is why standIn has one
    // slot more than ASSET_COUNT.
    standIn[ASSET_COUNT] = {nullptr, DAT_END, 0, nullptr};
    assets = standIn;
}
