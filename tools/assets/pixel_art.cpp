/*
 * Turns the text art of the asset sources into 24-bit Allegro bitmaps. loadTileSheet paints one
 * block per tile kind into a single sheet, and loadSprites builds a fixed array of sprites from
 * drawn or mirrored blocks. Both walk a SourceFile's blocks in file order and hand each block's
 * rows to paintArt, which maps every character through the PaletteSource legend. Any bad header,
 * row or number ends the tool through SourceFile::fail, so a returned bitmap or array is complete.
 * A null sprite slot means "not yet made", which is how duplicates, missing sprites and mirrors of
 * later sprites are caught.
 */
#include "pixel_art.h"

#include <cstdlib>
#include <vector>

namespace {

constexpr int kMagenta = 0xFF00FF;

// Splits a 0xRRGGBB legend colour into its channels for makecol24; 0x336699 gives red 0x33, green
// 0x66, blue 0x99.
int rgb(uint32_t c) {
    return makecol24(c >> 16 & 0xFF, c >> 8 & 0xFF, c & 0xFF);
}

// Numbers at words[from...] up to the first word that is not one.
std::vector<int> leadingNumbers(const SourceBlock& block, size_t from, size_t* next) {
    // strtol with base 0 reads decimal, 0x hex and leading-0 octal; a word with anything left
    // over, such as "of", ends the run and *next points at it. For "mirror 2 3 of 1 4" from word 1
    // this gives [2, 3] with next 3.
    std::vector<int> numbers;
    size_t i = from;
    for (; i < block.words.size(); ++i) {
        char* end = nullptr;
        long n = std::strtol(block.words[i].c_str(), &end, 0);
        if (*end != '\0') {
            break;
        }
        numbers.push_back(static_cast<int>(n));
    }
    *next = i;
    return numbers;
}

// Rejects an empty list as well as any number outside 1..kSpriteCount, so callers can index
// sprites[n - 1] afterwards.
void requireSpriteNumbers(const SourceFile& file, int line, const std::vector<int>& numbers) {
    if (numbers.empty()) {
        file.fail(line, "expected sprite numbers");
    }
    for (int n : numbers) {
        if (n < 1 || n > kSpriteCount) {
            file.fail(line, "sprite numbers are 1 to 10");
        }
    }
}

BITMAP* newSprite() {
    return create_bitmap_ex(24, kTileSize, kTileSize);
}

// Clears to kMagenta first, so pixels the flip leaves unwritten hold the colour addDrawn gives
// palette entry 0.
BITMAP* mirrored(BITMAP* source) {
    BITMAP* sprite = newSprite();
    clear_to_color(sprite, kMagenta);
    draw_sprite_h_flip(sprite, source, 0, 0);
    return sprite;
}

// The i-th target is made from the i-th source: "mirror 2 3 of 1 4" makes 2 from 1 and 3 from 4.
// Each source must be drawn by an earlier block, possibly as a mirror itself, and each target must
// still be empty.
void addMirrors(const SourceFile& file, const SourceBlock& block,
                std::array<BITMAP*, kSpriteCount>& sprites) {
    if (!block.rows.empty()) {
        file.fail(block.line + 1, "a mirror has no art rows of its own");
    }
    size_t next = 0;
    std::vector<int> targets = leadingNumbers(block, 1, &next);
    if (next >= block.words.size() || block.words[next] != "of") {
        file.fail(block.line, "expected: mirror N... of M...");
    }
    std::vector<int> sources = leadingNumbers(block, next + 1, &next);
    requireSpriteNumbers(file, block.line, targets);
    requireSpriteNumbers(file, block.line, sources);
    if (targets.size() != sources.size()) {
        file.fail(block.line, "as many mirrors as sources");
    }
    for (size_t i = 0; i < targets.size(); ++i) {
        if (!sprites[sources[i] - 1] || sprites[targets[i] - 1]) {
            file.fail(block.line, "mirror of a sprite not yet drawn, or drawn twice");
        }
        sprites[targets[i] - 1] = mirrored(sprites[sources[i] - 1]);
    }
}

// Paints all the header's images as one strip, then cuts it into squares; with "sprite 4 5" rows
// are 32 pixels wide, pixels 0..15 become sprite 4 and 16..31 sprite 5.
void addDrawn(const SourceFile& file, const SourceBlock& block, const PaletteSource& palette,
              std::array<BITMAP*, kSpriteCount>& sprites) {
    size_t next = 0;
    std::vector<int> numbers = leadingNumbers(block, 1, &next);
    requireSpriteNumbers(file, block.line, numbers);
    int count = static_cast<int>(numbers.size());
    BITMAP* strip = create_bitmap_ex(24, kTileSize * count, kTileSize);
    paintArt(file, block, palette, strip, 0, 0, kTileSize * count, kMagenta);
    for (int i = 0; i < count; ++i) {
        if (sprites[numbers[i] - 1]) {
            file.fail(block.line, "sprite drawn twice");
        }
        sprites[numbers[i] - 1] = newSprite();
        blit(strip, sprites[numbers[i] - 1], kTileSize * i, 0, 0, 0, kTileSize, kTileSize);
    }
    destroy_bitmap(strip);
}

} // namespace

// The row count is checked before rows are indexed and each width before its characters are read;
// fail does not return, so art[col] stays inside the row.
void paintArt(const SourceFile& file, const SourceBlock& block, const PaletteSource& palette,
              BITMAP* target, int x, int y, int width, int clearColour) {
    if (block.rows.size() != kTileSize) {
        file.fail(block.line, "needs 16 art rows");
    }
    for (int row = 0; row < kTileSize; ++row) {
        const std::string& art = block.rows[row];
        if (static_cast<int>(art.size()) != width) {
            file.fail(block.line + 1 + row,
                      "art row must be " + std::to_string(width) + " pixels wide");
        }
        for (int col = 0; col < width; ++col) {
            int index = palette.indexOf(art[col]);
            if (index < 0) {
                file.fail(block.line + 1 + row, std::string("colour not in palette: ") + art[col]);
            }
            putpixel(target, x + col, y + row,
                     index == 0 ? clearColour : rgb(palette.colour(index)));
        }
    }
}

// Kind K fills the sheet row at y = 16 * (K - 1) with its four variants across 64 pixels. The ||
// order reads seen[kind] only once kind is in 1..15.
BITMAP* loadTileSheet(const std::string& path, const PaletteSource& palette) {
    SourceFile file(path, {"kind"});
    BITMAP* sheet = create_bitmap_ex(24, kTileSize * kTileVariants, kTileSize * kTileKinds);
    std::vector<bool> seen(kTileKinds + 1, false);
    for (const SourceBlock& block : file.blocks()) {
        // A header without a number gives kind 0, which the range check rejects.
        int kind = block.words.size() >= 2 ? parseNumber(file, block.line, block.words[1]) : 0;
        if (kind < 1 || kind > kTileKinds || seen[kind]) {
            file.fail(block.line, "expected: kind K (1 to 15, each once)");
        }
        seen[kind] = true;
        paintArt(file, block, palette, sheet, 0, kTileSize * (kind - 1), kTileSize * kTileVariants,
                 0);
    }
    for (int kind = 1; kind <= kTileKinds; ++kind) {
        if (!seen[kind]) {
            file.fail(0, "kind " + std::to_string(kind) + " is missing");
        }
    }
    return sheet;
}

// Only "sprite" and "mirror" open blocks, so any block that is not a mirror is drawn.
std::array<BITMAP*, kSpriteCount> loadSprites(const std::string& path,
                                              const PaletteSource& palette) {
    SourceFile file(path, {"sprite", "mirror"});
    std::array<BITMAP*, kSpriteCount> sprites{};
    for (const SourceBlock& block : file.blocks()) {
        if (block.words[0] == "mirror") {
            addMirrors(file, block, sprites);
        } else {
            addDrawn(file, block, palette, sprites);
        }
    }
    // sprites{} started every slot null, so a null slot here was never drawn or mirrored.
    for (int i = 0; i < kSpriteCount; ++i) {
        if (!sprites[i]) {
            file.fail(0, "sprite " + std::to_string(i + 1) + " is missing");
        }
    }
    return sprites;
}
