/*
 * Draws each frame's pieces into the back buffer and tiles into the level layer. Every helper
 * first notes its call and the rectangle it touches in drawnAreas, and drawTile keeps litCells in
 * step with which cells hold tiles. These notes let black be skipped where the buffer is already
 * black, and let flip compare a frame's calls with the last frame's.
 */
#include "draw.h"

#include "drawn_areas.h"
#include "lit_cells.h"
#include "media.h"
#include "score_images.h"

#include <cstdlib>
#include <cstring>
#include <string>

int32_t levelTimer = 0;

namespace {

// How the helpers tell their calls apart in the drawn areas' notes.
enum Helper { kBox = 1, kSprite, kLevelNumber, kText, kScore };

} // namespace

// Allegro's rectfill and rect include both corners, so the box covers w + 1 by h + 1 pixels:
// drawBox(10, 10, 20, 5, c) spans x 10..30 and y 10..15.
void drawBox(int x, int y, int w, int h, int colour) {
    DrawingCall call{kBox, {x, y, w, h, colour}};
    if (colour != 0) {
        drawnAreas.frameDrawn(call, x, y, x + w, y + h);
        rectfill(backBuffer, x, y, x + w, y + h, colour);
    } else {
        // Black where the back buffer is surely black already changes no pixel.
        bool black = drawnAreas.blackWithin(x, y, x + w, y + h);
        // blackWithin is asked before this call is noted, because the note itself covers the
        // rectangle and would make it count as drawn.
        drawnAreas.blackBoxDrawn(call, x, y, x + w, y + h);
        if (!black) {
            rectfill(backBuffer, x, y, x + w, y + h, colour);
        }
    }
    rect(backBuffer, x, y, x + w, y + h, 0xFFFFFF);
}

void drawTile(int x, int y, int kind) {
    if (kind >= 0) {
        drawnAreas.layerDrawn(16 * x, 16 * y, 16 * x + 15, 16 * y + 15);
        litCells.drawn(x, y, kind > 0);
    }
    if (kind == 0) {
        rectfill(levelLayer, 16 * x, 16 * y, 16 * x + 15, 16 * y + 15, 0);
        return;
    }
    if (kind < 0) {
        return;
    }
    // Each kind's row on the tile sheet holds four variants side by side, so kind 3 with variant 2
    // copies from (32, 32).
    int variant = std::rand() % 4;
    blit(static_cast<BITMAP*>(assets[ASSET_TILES].dat), levelLayer, 16 * variant, 16 * (kind - 1),
         16 * x, 16 * y, 16, 16);
}

void drawLevelLayer() {
    // Onto a back buffer black already, the layer's black cells change no pixel.
    bool onBlack = litCells.known() && drawnAreas.blackWithin(0, 0, 511, 511);
    drawnAreas.layerCopied();
    if (!onBlack) {
        blit(levelLayer, backBuffer, 0, 0, 0, 0, 512, 512);
        return;
    }
    // Each row of cells is scanned for runs of lit cells, and each run is copied in one blit: lit
    // cells 3..5 give a blit 48 pixels wide from x 48.
    for (int y = 0; y < LitCells::kRows; ++y) {
        for (int x = 0; x < LitCells::kColumns;) {
            if (!litCells.lit(x, y)) {
                ++x;
                continue;
            }
            int from = x;
            while (x < LitCells::kColumns && litCells.lit(x, y)) {
                ++x;
            }
            blit(levelLayer, backBuffer, 16 * from, 16 * y, 16 * from, 16 * y, 16 * (x - from), 16);
        }
    }
}

void clearLevelLayer() {
    // Noting the whole layer makes the next copy count every row as redrawn. litCells becomes
    // known, with no cell lit.
    drawnAreas.layerDrawn(0, 0, 511, 511);
    clear_bitmap(levelLayer);
    litCells.cleared();
}

void drawAssetSprite(int x, int y, int index) {
    auto* sprite = static_cast<BITMAP*>(assets[index].dat);
    drawnAreas.frameDrawn({kSprite, {x, y, index}}, x, y, x + sprite->w - 1, y + sprite->h - 1);
    draw_sprite(backBuffer, sprite, x, y);
}

void playAssetSample(int index) {
    play_sample(static_cast<SAMPLE*>(assets[index].dat), 255, 127, 1000, 0);
}

void drawLevelNumber(int level) {
    drawnAreas.frameDrawn({kLevelNumber, {level}}, 384, 513, 511, 513 + text_height(font) - 1);
    textprintf_ex(backBuffer, font, 384, 513, -1, 0, "Level %d", level);
}

void drawText(const char* text, int x, int y, int colour, int align) {
    int width = text_length(font, text);
    // Align 1 ends the text at x. Align 2 ignores x and starts at (64 - length) * 4, so 10
    // characters start at 216. Any other align notes the area that align 0 would cover but draws
    // nothing.
    int left = align == 1   ? x - width
               : align == 2 ? (64 - static_cast<int>(std::strlen(text))) * 4
                            : x;
    drawnAreas.frameDrawn({kText, {x, y, colour, align}, text}, left, y, left + width - 1,
                          y + text_height(font) - 1);
    switch (align) {
    case 0:
        textout_ex(backBuffer, font, text, x, y, colour, -1);
        break;
    case 1:
        textout_right_ex(backBuffer, font, text, x, y, colour, -1);
        break;
    case 2:
        textout_ex(backBuffer, font, text, (64 - static_cast<int>(std::strlen(text))) * 4, y,
                   colour, -1);
        break;
    default:
        break;
    }
}

void drawScore(int x, int y, uint32_t value) {
    // The noted area is the width of ten zeros ending at x - 1, whatever the value's digit count.
    drawnAreas.frameDrawn({kScore, {x, y, static_cast<int>(value)}},
                          x - text_length(font, "0000000000"), y, x - 1, y + text_height(font) - 1);
    BITMAP* image = scoreImages.image(value, bitmap_color_depth(backBuffer));
    if (image) {
        blit(image, backBuffer, 0, 0, x - image->w, y, image->w, image->h);
    } else {
        drawReadout(backBuffer, x, y, value);
    }
}

std::string timerText(int32_t t) {
    // t counts hundredths: t = 12345 gives 2 minutes and 3 seconds, an odd second, so the text is
    // "2 03"; t = 6000 gives "1:00".
    int32_t minutes = t / 6000;
    int32_t seconds = (t / 100) % 60;
    std::string text = std::to_string(minutes);
    text += (seconds % 2 == 0) ? ":" : " "; // the colon blinks once a second
    if (seconds < 10) {
        text += "0";
    }
    text += std::to_string(seconds);
    return text;
}

void drawTimer() {
    drawText(timerText(levelTimer).c_str(), 150, 513, -1, 0);
}
