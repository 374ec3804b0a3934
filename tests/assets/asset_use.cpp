/*
 * Runs a loaded datafile through the game's drawing and sound calls. It swaps the datafile in as
 * the game's assets and font, and sets its palette, for the duration. Afterwards it puts the
 * previous assets and font back.
 */
#include "asset_use.h"

#include "draw.h"
#include "media.h"

namespace {

// Every character a one-byte string can hold, the name entry's cursor among them.
void drawEveryCharacter() {
    char text[256];
    for (int c = 1; c < 256; ++c) {
        // Codes 1 to 255 in order, because code 0 would end the string.
        text[c - 1] = static_cast<char>(c);
    }
    text[255] = '\0';
    drawText(text, 0, 0, -1, 0);
    drawText(text, 511, 16, 0xFFFFFF, 1);
    // This text starts at code 201.
    drawText(text + 200, 0, 32, 0x00FF00, 2);
    // The largest 32-bit score.
    drawScore(160, 513, 4294967295u);
    drawLevelNumber(255);
    drawTimer();
}

void drawEveryTile() {
    for (int kind = 0; kind < 16; ++kind) {
        for (int variant = 0; variant < 4; ++variant) { // drawTile picks a variant at random
            drawTile(kind, variant, kind);
        }
    }
}

} // namespace

bool useAsTheGameDoes(DATAFILE* data) {
    if (!followsAssetTable(data)) {
        return false;
    }
    DATAFILE* previousAssets = assets;
    FONT* previousFont = font;
    assets = data;
    font = static_cast<FONT*>(data[ASSET_FONT].dat);
    set_palette(static_cast<RGB*>(data[ASSET_PALETTE].dat));
    drawEveryCharacter();
    drawEveryTile();
    drawLevelLayer();
    // The indexes from ASSET_PLAYER up to SFX_DEATH are the sprites, and the sample indexes follow
    // them.
    for (int i = ASSET_PLAYER; i < SFX_DEATH; ++i) {
        drawAssetSprite(16 * i, 64, i);
        drawAssetSprite(-8, 520, i); // over the edges
    }
    for (int i = SFX_DEATH; i <= SFX_TRAPPED; ++i) {
        playAssetSample(i);
    }
    font = previousFont;
    assets = previousAssets;
    return true;
}
