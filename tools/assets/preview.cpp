// Renders every object of the built "assets.dat" into one picture, through the game's own
// drawing helpers, so that the art can be judged without playing.
// Usage: krambolt_assets_preview ASSETS_DAT OUTPUT_BMP

#include "draw.h"
#include "headless_media.h"
#include "media.h"

#include <allegro.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Each frame is the game window's size; kGap pixels separate the frames and the object area on the
// canvas.
constexpr int kFrameW = kWindowWidth, kFrameH = kWindowHeight, kGap = 8;

// A sample level, one row a line, kinds in hex ("." empty); columns 0..31.
const char* const kSampleLevel[32] = {
    "................................", "...789abcdef....................",
    "................................", "..............4.............6...",
    "..2....33333333333333....1111111", "..2....................2........",
    "..2..4.......4.........2...4....", "1111111112111111111111121111111.",
    "........2..............2........", "........2..............2........",
    "........2......6.......2........", "........2....11111.....2..333333",
    "........2..............2........", "..4.....2.........4....2........",
    "11111111111111.1111111111111....", "..............2.............4...",
    ".....333333333.2......1111111112", ".....2.........2................",
    ".....2.....4...2...............2", ".....2...11111111111............",
    ".....2.............2.......4...2", "...111111111112.....2....1111112",
    "..............2.....2..........2", "..............2.....2....7...8.2",
    "..a....4......2.....2..........2", "11111111111.1111111111111111.1.1",
    "..........2..................2..", "..........2....9....b.....c...2.",
    "...5......2.........4....d....2.", "11111111111111111111111111111111",
    "11111111111111111111111111111111", "................................",
};

// '.' is an empty cell; any other character is read as one hex digit, so 'a' gives kind 10 and 'f'
// kind 15.
int kindAt(int x, int y) {
    char c = kSampleLevel[y][x];
    return c == '.' ? 0 : static_cast<int>(std::strtol(std::string(1, c).c_str(), nullptr, 16));
}

// The rows are indexed kSampleLevel[y][x], so x picks the character within the line and y picks
// the line.
void drawSampleLevel() {
    for (int x = 0; x < 32; ++x) {
        for (int y = 0; y < 32; ++y) {
            drawTile(x, y, kindAt(x, y));
        }
    }
}

// A running game: level, actors, status row.
void composeGameFrame() {
    // Sprite positions are tile coordinates times 16 pixels, so (3 * 16, 28 * 16) is column 3, row
    // 28 of the level.
    drawSampleLevel();
    drawLevelLayer();
    drawAssetSprite(3 * 16, 28 * 16, ASSET_PLAYER);
    drawAssetSprite(10 * 16, 6 * 16, ASSET_PLAYER + 2);
    drawAssetSprite(2 * 16, 5 * 16, ASSET_PLAYER + 5);
    drawAssetSprite(9 * 16, 4 * 16, ASSET_PLAYER + 4);
    drawAssetSprite(14 * 16, 4 * 16, ASSET_PLAYER + 5);
    drawAssetSprite(15 * 16, 10 * 16, ASSET_ENEMY);
    drawAssetSprite(20 * 16, 13 * 16, ASSET_ENEMY + 1);
    drawAssetSprite(27 * 16, 3 * 16, ASSET_ENEMY + 2);
    drawAssetSprite(6 * 16, 16 * 16, ASSET_ENEMY + 3);
    drawScore(80, 513, 4250);
    // Three copies of the first player sprite, right to left at x 512, 496 and 480, all at y 512.
    for (int i = 0; i < 3; ++i) {
        drawAssetSprite(512 - 16 * i, 512, ASSET_PLAYER);
    }
    // drawTimer takes no argument, so the sample time is stored in levelTimer right before it.
    levelTimer = 8765;
    drawTimer();
    drawLevelNumber(7);
}

// The menu with its high-score box, as the menu screen lays it out.
void composeMenuFrame() {
    drawText("KRAMBOLT", 256, 32, -1, 2);
    drawText("v1.1", 512, 512, 0x888888, 1);
    drawBox(128, 104, 248, 176, 0);
    const char* names[10] = {"Zoe", "Marek", "Ines",     "\xC9lodie", "J\xF6rg",
                             "Tom", "Anna",  "Bj\xF8rn", "Lu\xEDs",   "Chlo\xEB"};
    // Row i sits at y = 256 - 16 * i with score 250 + 1375 * i and names[9 - i]: for i = 9 the
    // highest score, 12625, is at y 112 beside names[0], and 250 is at y 256 beside names[9].
    for (int i = 0; i < 10; ++i) {
        int y = 256 - 16 * i;
        drawScore(360, y, static_cast<uint32_t>(250 + 1375 * i));
        drawText(names[9 - i], 275, y, -1, 1);
    }
    drawText("Start game", 168, 298, -1, 0);
    drawText("Mode:", 168, 312, 0x445566, 0);
    drawText("Exit", 168, 328, 0x445566, 0);
    drawText("Linear", 208, 312, 0x770000, 0);
    drawText("You are number 1 . Woohoo !", 64, 400, -1, 0);
    drawText("Enter your name :", 64, 416, -1, 0);
    drawText("Krambolt", 64, 442, -1, 0);
    drawText("\xDB", 64 + 8 * 8, 442, 0xFF5500, 0);
}

// Colour -1 keeps the font's own colours and background -1 leaves the canvas showing behind the
// glyphs.
void drawLabel(BITMAP* canvas, const std::string& text, int x, int y) {
    textout_ex(canvas, font, text.c_str(), x, y, -1, -1);
}

// The raw objects, enlarged: tile sheet, sprites, the whole font, and sample lines of text.
void drawObjects(BITMAP* canvas, int top) {
    // The tile sheet is drawn three times larger; a 64 by 240 sheet, as loadTileSheet builds,
    // takes 192 by 720, the 720 rows the canvas height allows for.
    BITMAP* sheet = static_cast<BITMAP*>(assets[ASSET_TILES].dat);
    int x = kGap;
    drawLabel(canvas, "tiles x3", x, top);
    stretch_blit(sheet, canvas, 0, 0, sheet->w, sheet->h, x, top + 16, 3 * sheet->w, 3 * sheet->h);
    x += 3 * sheet->w + 3 * kGap;
    drawLabel(canvas, "sprites x3", x, top);
    for (int i = 0; i < 10; ++i) {
        BITMAP* sprite = static_cast<BITMAP*>(assets[ASSET_PLAYER + i].dat);
        // Two columns 64 pixels apart and rows 72 apart: sprite i = 5 lands at column 1, row 2,
        // that is (x + 64, top + 160).
        int sx = x + (i % 2) * 64, sy = top + 16 + (i / 2) * 72;
        // The black square behind each 48-pixel enlargement shows through the sprite's masked
        // pixels.
        rectfill(canvas, sx, sy, sx + 47, sy + 47, 0);
        stretch_sprite(canvas, sprite, sx, sy, 48, 48);
        drawLabel(canvas, std::to_string(i + 1), sx + 20, sy + 50);
    }
    x += 128 + 2 * kGap;
    drawLabel(canvas, "font x2, codes 1-255", x, top);
    BITMAP* glyphs = create_bitmap(16 * 8, 16 * 16);
    clear_to_color(glyphs, 0x181818);
    // Code 0 is skipped because a 0 byte would end the one-character string. Each code sits at
    // column code % 16, row code / 16 of 8 by 16 cells, so 65 lands at (8, 64).
    for (int code = 1; code < 256; ++code) {
        char text[2] = {static_cast<char>(code), 0};
        textout_ex(glyphs, font, text, code % 16 * 8, code / 16 * 16, -1, 0);
    }
    stretch_blit(glyphs, canvas, 0, 0, glyphs->w, glyphs->h, x, top + 16, 2 * glyphs->w,
                 2 * glyphs->h);
    destroy_bitmap(glyphs);
    // The glyph grid is 128 by 256 before doubling.
    x += 2 * 128 + 3 * kGap;
    const char* lines[] = {
        "The quick brown fox", "jumps over the lazy",
        "dog. 0123456789",     "!\"#$%&'()*+,-./:;<=>?",
        "@[\\]^_`{|}~",        "\xC0\xC9\xCE\xD5\xDC \xE0\xE9\xEE\xF5\xFC \xE7\xF1\xDF\xE6\xF8"};
    const int colours[] = {-1, 0x445566, 0xFF0000, 0x888888};
    int y = top + 16;
    for (int colour : colours) {
        for (const char* line : lines) {
            textout_ex(canvas, font, line, x, y, colour, -1);
            y += 16;
        }
        y += 16;
    }
}

} // namespace

int main(int argc, char** argv) {
    // Exit code 2 means wrong arguments; 1 means the data file could not be loaded or the picture
    // not written.
    if (argc != 3) {
        std::fprintf(stderr, "usage: krambolt_assets_preview ASSETS_DAT OUTPUT_BMP\n");
        return 2;
    }
    HeadlessMedia media(argv[1]);
    if (!media.ok()) {
        std::fprintf(stderr, "krambolt_assets_preview: %s\n", media.error().c_str());
        return 1;
    }
    // Fixes the rand seed, so any rand calls made while drawing give the same picture on every
    // run.
    std::srand(1);
    // The width fits two frames with a gap at each side and between them; the height fits one
    // frame, three gaps, a 16-pixel label line and 720 object rows.
    BITMAP* canvas = create_bitmap(2 * kFrameW + 3 * kGap, kFrameH + 3 * kGap + 16 + 720);
    clear_to_color(canvas, 0x303030);
    composeGameFrame();
    blit(backBuffer, canvas, 0, 0, kGap, kGap, kFrameW, kFrameH);
    // Cleared between the two frames so the menu frame does not show the game frame under it.
    clear_bitmap(backBuffer);
    composeMenuFrame();
    blit(backBuffer, canvas, 0, 0, 2 * kGap + kFrameW, kGap, kFrameW, kFrameH);
    drawObjects(canvas, kFrameH + 2 * kGap);
    // save_bmp returns nonzero on failure; the canvas is freed before the check so both paths
    // release it.
    int saved = save_bmp(argv[2], canvas, nullptr);
    destroy_bitmap(canvas);
    if (saved != 0) {
        std::fprintf(stderr, "krambolt_assets_preview: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
