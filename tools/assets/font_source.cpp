/*
 * Reads the font source block by block and builds the glyphs inside the FontSource itself. The
 * constructor passes each block, in file order, to a Reader, which writes directly into the font's
 * height, ink, glyph and accent members. The ink block must come first, because its length sets
 * the height that every glyph and accent is sized by. Each glyph is a vector of palette indices,
 * kGlyphWidth per row, kept per character code and left empty for codes never drawn. gridPicture
 * then lays out all codes as boxes in a grid for the font grabber.
 */
#include "font_source.h"

#include "source_file.h"

namespace {

// The whole picture is cleared to this colour before the glyphs are drawn, so the one-pixel gaps
// between cells keep it and outline each box.
constexpr int kGridColour = 255;
// With codes 1 to 255 this gives (255 + 15) / 16 = 16 rows of boxes.
constexpr int kGridColumns = 16;

} // namespace

// Turns the blocks of the source into glyphs, one keyword at a time.
class FontSource::Reader {
public:
    Reader(FontSource& font, const SourceFile& file, const PaletteSource& palette)
        : font_(font), file_(file), palette_(palette) {}

    // Keyword is always words[0]. Any keyword other than the four tested here is handled by
    // readSolid.
    void read(const SourceBlock& block) {
        const std::string& keyword = block.words[0];
        if (keyword == "ink") {
            readInk(block);
            return;
        }
        // Only readInk sets height_, so zero here means no ink line has been read yet.
        if (font_.height_ == 0) {
            file_.fail(block.line, "the ink line comes first");
        }
        if (keyword == "glyphs") {
            readGlyphs(block);
        } else if (keyword == "accent") {
            readAccent(block);
        } else if (keyword == "compose") {
            readCompose(block);
        } else {
            readSolid(block);
        }
    }

private:
    void readInk(const SourceBlock& block) {
        // The word count includes the keyword, so 2 to 17 words means 1 to 16 ink characters. A
        // nonzero height rejects a second ink line.
        if (font_.height_ != 0 || block.words.size() < 2 || block.words.size() > 17) {
            file_.fail(block.line, "one ink line of 1 to 16 palette characters");
        }
        for (size_t i = 1; i < block.words.size(); ++i) {
            font_.ink_.push_back(colourOf(block.line, block.words[i]));
        }
        // For example, "ink a b c" gives height 3, and glyph row 2 is inked with c.
        font_.height_ = static_cast<int>(font_.ink_.size());
    }

    void readGlyphs(const SourceBlock& block) {
        // Count leaves out the keyword. The art holds the glyphs side by side, so "glyphs 65 66"
        // needs rows 16 pixels wide, and glyph i starts at column 8 * i.
        int count = static_cast<int>(block.words.size()) - 1;
        requireRows(block, font_.height_, kGlyphWidth * count);
        for (int i = 0; i < count; ++i) {
            Glyph& glyph = freshGlyph(block.line, block.words[1 + i]);
            paint(glyph, block, 0, kGlyphWidth * i);
        }
    }

    void readAccent(const SourceBlock& block) {
        if (block.words.size() != 3) {
            file_.fail(block.line, "expected: accent NAME FIRST-ROW");
        }
        int first = parseNumber(file_, block.line, block.words[2]);
        int rows = static_cast<int>(block.rows.size());
        // First is the glyph row where the accent art starts. With height 10, first 8 and 3 rows
        // gives 11 > 10 and is rejected.
        if (first < 0 || rows == 0 || first + rows > font_.height_) {
            file_.fail(block.line, "the accent's rows must lie inside the glyph");
        }
        requireRows(block, rows, kGlyphWidth);
        // The accent is a full-height glyph of zeros, so compose can overlay it pixel by pixel on
        // a base of the same size.
        Glyph accent(kGlyphWidth * font_.height_, 0);
        paint(accent, block, first, 0);
        font_.accents_[block.words[1]] = accent;
    }

    void readCompose(const SourceBlock& block) {
        if (block.words.size() < 4) {
            file_.fail(block.line, "expected: compose CODE BASE ACCENT...");
        }
        // The base must be drawn earlier in the file. A code that is in range but never drawn is
        // still empty and is rejected.
        const Glyph& base = font_.glyphs_[code(block.line, block.words[2])];
        if (base.empty()) {
            file_.fail(block.line, "the base glyph is not drawn yet");
        }
        // A copy, so the base glyph itself stays unchanged.
        Glyph composed = base;
        for (size_t i = 3; i < block.words.size(); ++i) {
            auto accent = font_.accents_.find(block.words[i]);
            if (accent == font_.accents_.end()) {
                file_.fail(block.line, "unknown accent " + block.words[i]);
            }
            // Only nonzero accent pixels replace base pixels. Where several accents overlap, the
            // later one wins.
            for (size_t p = 0; p < composed.size(); ++p) {
                if (accent->second[p]) {
                    composed[p] = accent->second[p];
                }
            }
        }
        freshGlyph(block.line, block.words[1]) = composed;
    }

    void readSolid(const SourceBlock& block) {
        if (block.words.size() != 2) {
            file_.fail(block.line, "expected: solid CODE");
        }
        Glyph& glyph = freshGlyph(block.line, block.words[1]);
        // Every pixel of a row takes that row's ink colour.
        for (int row = 0; row < font_.height_; ++row) {
            for (int col = 0; col < kGlyphWidth; ++col) {
                glyph[row * kGlyphWidth + col] = font_.ink_[row];
            }
        }
    }

    unsigned char colourOf(int line, const std::string& word) {
        // Words longer than one character give -1. Index 0 is black, which stays reserved for
        // blank pixels.
        int index = word.size() == 1 ? palette_.indexOf(word[0]) : -1;
        if (index <= 0) {
            file_.fail(line, "ink must be a palette character other than black: " + word);
        }
        return static_cast<unsigned char>(index);
    }

    int code(int line, const std::string& word) {
        int c = parseNumber(file_, line, word);
        if (c < kFirstCode || c > kLastCode) {
            file_.fail(line, "character codes are 1 to 255");
        }
        return c;
    }

    Glyph& freshGlyph(int line, const std::string& word) {
        // Glyphs, compose and solid all claim their code here, so each code can be drawn only
        // once. The glyph starts as height × 8 zeros.
        Glyph& glyph = font_.glyphs_[code(line, word)];
        if (!glyph.empty()) {
            file_.fail(line, "character drawn twice: " + word);
        }
        glyph.assign(kGlyphWidth * font_.height_, 0);
        return glyph;
    }

    // Art rows are checked here before paint, which indexes them directly. Errors name the line of
    // the offending art row.
    void requireRows(const SourceBlock& block, int rows, int width) {
        if (static_cast<int>(block.rows.size()) != rows) {
            file_.fail(block.line, "needs " + std::to_string(rows) + " art rows");
        }
        for (int row = 0; row < rows; ++row) {
            if (static_cast<int>(block.rows[row].size()) != width) {
                file_.fail(block.line + 1 + row,
                           "art row must be " + std::to_string(width) + " pixels wide");
            }
        }
    }

    // Copies the 8 columns from `column` of the block's rows into glyph rows from `firstRow`.
    void paint(Glyph& glyph, const SourceBlock& block, int firstRow, int column) {
        for (int row = 0; row < static_cast<int>(block.rows.size()); ++row) {
            for (int col = 0; col < kGlyphWidth; ++col) {
                char c = block.rows[row][column + col];
                unsigned char index = 0;
                if (c == 'X') {
                    // 'X' takes the ink of the glyph row it lands on, so an accent's X pixels are
                    // coloured by their position inside the glyph.
                    index = font_.ink_[firstRow + row];
                } else if (c != '.') {
                    index = colourOf(block.line + 1 + row, std::string(1, c));
                }
                glyph[(firstRow + row) * kGlyphWidth + col] = index;
            }
        }
    }

    FontSource& font_;
    const SourceFile& file_;
    const PaletteSource& palette_;
};

FontSource::FontSource(const std::string& path, const PaletteSource& palette) {
    SourceFile file(path, {"ink", "glyphs", "accent", "compose", "solid"});
    Reader reader(*this, file, palette);
    for (const SourceBlock& block : file.blocks()) {
        reader.read(block);
    }
    if (height_ == 0) {
        file.fail(0, "no ink line");
    }
}

BITMAP* FontSource::gridPicture() const {
    int count = kLastCode - kFirstCode + 1;
    int rows = (count + kGridColumns - 1) / kGridColumns;
    // For 255 codes this is 16 × 9 + 1 = 145 pixels wide and 16 × (height + 1) + 1 pixels high.
    BITMAP* picture =
        create_bitmap_ex(8, kGridColumns * (kGlyphWidth + 1) + 1, rows * (height_ + 1) + 1);
    clear_to_color(picture, kGridColour);
    for (int code = kFirstCode; code <= kLastCode; ++code) {
        // For example, code 17 has offset 16, which is column 0 of row 1, so x0 = 1 and y0 =
        // height + 2.
        int x0 = 1 + (code - kFirstCode) % kGridColumns * (kGlyphWidth + 1);
        int y0 = 1 + (code - kFirstCode) / kGridColumns * (height_ + 1);
        const Glyph& glyph = glyphs_[code];
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < kGlyphWidth; ++x) {
                // Codes never drawn are filled with index 0, which leaves their box blank.
                putpixel(picture, x0 + x, y0 + y, glyph.empty() ? 0 : glyph[y * kGlyphWidth + x]);
            }
        }
    }
    return picture;
}
