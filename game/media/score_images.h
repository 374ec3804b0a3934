#pragma once

#include <allegro.h>

#include <array>
#include <cstddef>
#include <cstdint>

// The score readout's pictures by value. Its texts lie on black, so its picture is the same
// wherever it is drawn, and a readout drawn again is one copy instead of two texts drawn glyph
// by glyph. The pictures are made with the font, the palette and the colour depth in use, and
// made anew when one of these changes.
class ScoreImages {
public:
    // The readout of value at the given colour depth, as drawScore draws it, its right edge at
    // the picture's; none when no bitmap can be made.
    BITMAP* image(uint32_t value, int depth);
    // Where nothing releases them (tests, benchmarks), they are left to the end of the process:
    // Allegro may have shut down before static destructors run, so none runs here.
    void release();

private:
    // The menu's ten readouts and the running game's own.
    static constexpr size_t kPlaces = 16;

    struct Image {
        uint32_t value;
        BITMAP* bitmap;
    };

    bool madeAsNow(int depth) const;
    BITMAP* make(uint32_t value, int depth) const;

    std::array<Image, kPlaces> m_images{};
    size_t m_count = 0;
    size_t m_oldest = 0; // the one made anew when all places are taken
    const FONT* m_font = nullptr;
    int m_depth = 0;
    PALETTE m_palette{};
};

// Draws the score readout of value with its right edge at x: ten digits, the leading zeros dim.
void drawReadout(BITMAP* target, int x, int y, uint32_t value);

extern ScoreImages scoreImages;
