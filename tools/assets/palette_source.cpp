/*
 * Reads "colour" blocks in order, each adding one legend character and one 24-bit colour at the
 * next index, so a character's palette index is its position in the legend string. Fill converts
 * these colours to Allegro's palette.
 */
#include "palette_source.h"

#include "source_file.h"

PaletteSource::PaletteSource(const std::string& path) {
    SourceFile file(path, {"colour"});
    for (const SourceBlock& block : file.blocks()) {
        // The words are the keyword, one character, six hex digits, and an optional free
        // description that is ignored.
        if (block.words.size() < 3 || block.words[1].size() != 1 || block.words[2].size() != 6) {
            file.fail(block.line, "expected: colour CHARACTER RRGGBB [what it is for]");
        }
        if (!block.rows.empty()) {
            file.fail(block.line + 1, "a colour has no art rows");
        }
        char legend = block.words[1][0];
        // Checked before appending, so a repeated character is found at its earlier position.
        if (indexOf(legend) >= 0) {
            file.fail(block.line, std::string("legend character used twice: ") + legend);
        }
        legend_ += legend;
        colours_.push_back(
            static_cast<uint32_t>(parseNumber(file, block.line, "0x" + block.words[2])));
    }
    // Index 0 must be 000000, the black that the font treats as blank.
    if (colours_.empty() || colours_.size() > 255 || colours_[0] != 0) {
        file.fail(0, "needs 1 to 255 colours, black first");
    }
}

int PaletteSource::indexOf(char legend) const {
    std::string::size_type at = legend_.find(legend);
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

void PaletteSource::fill(PALETTE palette) const {
    for (int i = 0; i < PAL_SIZE; ++i) {
        // Indices beyond the colours read are filled with black.
        uint32_t c = i < static_cast<int>(colours_.size()) ? colours_[i] : 0;
        // Each 8-bit channel is shifted right by 2 into Allegro's 0 to 63 range, so FF becomes 63
        // and 80 becomes 32.
        palette[i].r = static_cast<unsigned char>((c >> 16 & 0xFF) >> 2);
        palette[i].g = static_cast<unsigned char>((c >> 8 & 0xFF) >> 2);
        palette[i].b = static_cast<unsigned char>((c & 0xFF) >> 2);
        palette[i].filler = 0;
    }
}
