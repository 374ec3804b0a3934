#include "stand_in_assets.h"

StandInAssets::StandInAssets() {
    // Four 16-pixel variants across and 15 kinds down, the offsets drawTile reads from.
    BITMAP* sheet = create_bitmap(64, 240);
    clear_to_color(sheet, 0x808080);
    m_objects[ASSET_TILES] = {sheet, DAT_BITMAP, 0, nullptr};
    for (int i = ASSET_PLAYER; i < SFX_DEATH; ++i) {
        BITMAP* sprite = create_bitmap(16, 16);
        clear_to_color(sprite, 0xFFFFFF);
        m_objects[i] = {sprite, DAT_BITMAP, 0, nullptr};
    }
    for (int i = SFX_DEATH; i <= SFX_TRAPPED; ++i) {
        // Sixteen 8-bit mono samples at 22050 Hz. 8-bit sample data is unsigned, so 128 is the
        // silent middle.
        SAMPLE* sample = create_sample(8, 0, 22050, 16);
        auto* data = static_cast<unsigned char*>(sample->data);
        for (int k = 0; k < 16; ++k) {
            data[k] = 128;
        }
        m_objects[i] = {sample, DAT_SAMPLE, 0, nullptr};
    }
    m_objects[ASSET_FONT] = {font, DAT_FONT, 0, nullptr};
    m_objects[ASSET_PALETTE] = {m_palette, DAT_PALETTE, 0, nullptr};
    m_objects[ASSET_COUNT] = {nullptr, DAT_END, 0, nullptr};
}

StandInAssets::~StandInAssets() {
    for (DATAFILE& object : m_objects) {
        if (object.type == DAT_BITMAP) {
            destroy_bitmap(static_cast<BITMAP*>(object.dat));
        } else if (object.type == DAT_SAMPLE) {
            destroy_sample(static_cast<SAMPLE*>(object.dat));
        }
    }
}
