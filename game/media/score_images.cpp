#include "score_images.h"

#include <cstring>
#include <string>

ScoreImages scoreImages;

namespace {

// The game's font makes a picture of 80 x 8 pixels. One of a font of huge glyphs is not made, and
// the readout is drawn glyph by glyph instead: Allegro computes a bitmap's bytes, width x height
// x bytes a pixel, in an int.
constexpr int64_t kMostImageBytes = int64_t{1} << 20;

} // namespace

void drawReadout(BITMAP* target, int x, int y, uint32_t value) {
    textout_right_ex(target, font, "0000000000", x, y, 0x445566, 0);
    textout_right_ex(target, font, std::to_string(value).c_str(), x, y, -1, 0);
}

BITMAP* ScoreImages::image(uint32_t value, int depth) {
    if (!madeAsNow(depth)) {
        release();
        m_font = font;
        m_depth = depth;
        get_palette(m_palette);
    }
    for (size_t i = 0; i < m_count; ++i) {
        if (m_images[i].value == value) {
            return m_images[i].bitmap;
        }
    }
    BITMAP* bitmap = make(value, depth);
    if (!bitmap) {
        return nullptr;
    }
    if (m_count < kPlaces) {
        m_images[m_count++] = {value, bitmap};
        return bitmap;
    }
    destroy_bitmap(m_images[m_oldest].bitmap);
    m_images[m_oldest] = {value, bitmap};
    m_oldest = (m_oldest + 1) % kPlaces;
    return bitmap;
}

void ScoreImages::release() {
    for (size_t i = 0; i < m_count; ++i) {
        destroy_bitmap(m_images[i].bitmap);
    }
    m_count = 0;
    m_oldest = 0;
    m_font = nullptr;
}

bool ScoreImages::madeAsNow(int depth) const {
    PALETTE now;
    get_palette(now);
    return m_font == font && m_depth == depth && std::memcmp(now, m_palette, sizeof now) == 0;
}

BITMAP* ScoreImages::make(uint32_t value, int depth) const {
    int w = text_length(font, "0000000000");
    int h = text_height(font);
    if (int64_t{w} * h * ((depth + 7) / 8) > kMostImageBytes) {
        return nullptr;
    }
    BITMAP* bitmap = create_bitmap_ex(depth, w, h);
    if (bitmap) {
        clear_bitmap(bitmap);
        drawReadout(bitmap, w, 0, value);
    }
    return bitmap;
}
