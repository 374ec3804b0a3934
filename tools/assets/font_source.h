#pragma once

#include "palette_source.h"

#include <allegro.h>

#include <array>
#include <map>
#include <string>
#include <vector>

constexpr int kGlyphWidth = 8;
constexpr int kFirstCode = 1;
constexpr int kLastCode = 255;

// The font from "font.txt": an "ink" line gives the palette character of each glyph row
// (its length is the font's height); "glyphs C..." blocks draw characters side by side ("X"
// ink, "." nothing, any other legend character that colour); "accent NAME ROW" draws a mark
// that "compose C BASE ACCENT..." lays over a base glyph; "solid C" fills a whole cell with ink.
// Codes never drawn stay blank.
class FontSource {
public:
    explicit FontSource(const std::string& path, const PaletteSource& palette);

    int height() const { return height_; }
    // An 8-bit picture in the layout Allegro's font grabber reads: glyph boxes of colour 255
    // in rows of 16, codes 1..255 in order.
    BITMAP* gridPicture() const;

private:
    using Glyph = std::vector<unsigned char>; // palette indices, row by row

    class Reader;
    int height_ = 0;
    std::vector<unsigned char> ink_;
    std::array<Glyph, kLastCode + 1> glyphs_;
    std::map<std::string, Glyph> accents_;
};
