/*
 * Sets Allegro up once per test process through a gtest global environment. It uses SYSTEM_NONE
 * and 32-bit colour, creates the back buffer and level layer as memory bitmaps, and installs an
 * in-memory datafile as `assets`. The tile sheet and sprites are solid colours computed by
 * `tileColour` and `spriteColour`, so one drawn pixel tells which asset and variant it came from.
 * The sound samples are short silent clips.
 */
#include "test_media.h"

#include "media.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>

namespace test_media {

uint32_t tileColour(int kind, int variant) {
    // For example, kind 3 variant 1 gives 0x300000 + 0x20 + 0x100 = 0x300120. The fixed 0x000100
    // term means no tile colour is 0, the cleared black.
    return 0x100000u * static_cast<uint32_t>(kind) + 0x10u * static_cast<uint32_t>(variant + 1) +
           0x000100u;
}

uint32_t spriteColour(int index) {
    // For example, index 10 gives 0x00A020. Its red byte is always 0, while tile kinds 1..15 give
    // a red byte of at least 0x10, so a sprite pixel never matches a tile colour.
    return 0x001000u * static_cast<uint32_t>(index) + 0x20u;
}

void clearBitmaps() {
    clear_bitmap(backBuffer);
    clear_bitmap(levelLayer);
}

uint32_t pixel(BITMAP* bitmap, int x, int y) {
    // The mask drops the top byte of a 32-bit pixel, leaving 0xRRGGBB for comparison.
    return static_cast<uint32_t>(getpixel(bitmap, x, y)) & 0xFFFFFFu;
}

namespace {

BITMAP* makeTileSheet() {
    // Four 16-pixel variants run across and kinds 1..15 run down, with kind k in band k-1, so 15
    // bands make 240 pixels. Kind 0 has no band.
    BITMAP* sheet = create_bitmap(64, 240);
    for (int kind = 1; kind <= 15; ++kind) {
        for (int v = 0; v < 4; ++v) {
            rectfill(sheet, 16 * v, 16 * (kind - 1), 16 * v + 15, 16 * (kind - 1) + 15,
                     static_cast<int>(tileColour(kind, v)));
        }
    }
    return sheet;
}

BITMAP* makeSprite(int index) {
    BITMAP* sprite = create_bitmap(16, 16);
    clear_to_color(sprite, static_cast<int>(spriteColour(index)));
    // Masked drawing skips the mask-coloured pixel, so a test can see whether a sprite was drawn
    // masked.
    putpixel(sprite, 0, 0, bitmap_mask_color(sprite));
    return sprite;
}

SAMPLE* makeSample() {
    // This is 8-bit mono at 22050 Hz with 64 sample points. The value 128 is the midpoint of
    // unsigned 8-bit audio, so the sample is silent.
    SAMPLE* sample = create_sample(8, 0, 22050, 64);
    auto* data = static_cast<unsigned char*>(sample->data);
    for (int i = 0; i < 64; ++i) {
        data[i] = 128;
    }
    return sample;
}

class AllegroEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        ASSERT_EQ(install_allegro(SYSTEM_NONE, &errno, std::atexit), 0);
        set_uformat(U_ASCII);
        set_color_depth(32);
        backBuffer = create_bitmap(512, 528);
        levelLayer = create_bitmap(512, 512);
        // The array is static so it outlives `SetUp`, because `assets` keeps pointing at it. The
        // extra slot holds the DAT_END terminator.
        static DATAFILE objects[ASSET_COUNT + 1] = {};
        objects[ASSET_TILES] = {makeTileSheet(), DAT_BITMAP, 0, nullptr};
        // These loops rely on the asset table's order: every index from ASSET_PLAYER up to
        // SFX_DEATH is a sprite, and SFX_DEATH..SFX_TRAPPED are samples.
        for (int i = ASSET_PLAYER; i < SFX_DEATH; ++i) {
            objects[i] = {makeSprite(i), DAT_BITMAP, 0, nullptr};
        }
        for (int i = SFX_DEATH; i <= SFX_TRAPPED; ++i) {
            objects[i] = {makeSample(), DAT_SAMPLE, 0, nullptr};
        }
        objects[ASSET_FONT] = {font, DAT_FONT, 0, nullptr};
        static PALETTE palette;
        objects[ASSET_PALETTE] = {palette, DAT_PALETTE, 0, nullptr};
        objects[ASSET_COUNT] = {nullptr, DAT_END, 0, nullptr};
        assets = objects;
        clearBitmaps();
    }
};

// Registering during static initialisation makes gtest run `SetUp` before the first test.
[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new AllegroEnvironment);

} // namespace
} // namespace test_media
