/*
 * Draws a tile, text and a sprite and plays a sample, checking the tile's mark on the level layer
 * and the sprite's colour.
 */
#include "draw.h"
#include "media.h"
#include "test_media.h"

#include <gtest/gtest.h>

TEST(DrawSmoke, TileAndSample) {
    drawTile(1, 1, 4);
    uint32_t p = test_media::pixel(levelLayer, 20, 20);
    EXPECT_EQ(p & 0xF00000u, 0x400000u);
    playAssetSample(SFX_DIG);
    drawText("hello", 0, 0, -1, 0);
    drawAssetSprite(0, 0, ASSET_PLAYER);
    EXPECT_EQ(test_media::pixel(backBuffer, 1, 1), test_media::spriteColour(1));
}
