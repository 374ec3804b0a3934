/*
 * Tests the drawing helpers by redrawing the expected picture with plain Allegro calls and
 * comparing it pixel by pixel with the back buffer or the level layer. Most tests first fill the
 * target with kMarker, so that the pixels a helper must leave alone can be counted afterwards.
 * Text placement, the ten-digit score readout, the timer text, single tiles, boxes, the level
 * layer copy, sprites and the level number are covered in turn. Tile tests reseed rand() both to
 * replay the variant that drawTile picks and to count its calls.
 */
#include "draw.h"
#include "media.h"
#include "test_media.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>

namespace {

using test_media::pixel;

// Filling a bitmap with this colour before a draw lets a test count exactly the pixels that the
// helper left untouched.
constexpr uint32_t kMarker = 0x2468AC;

class DrawTest : public ::testing::Test {
protected:
    void SetUp() override { test_media::clearBitmaps(); }

    // Renders the expected picture with Allegro directly into a copy of the back buffer's
    // starting content, so a helper's output can be compared pixel by pixel.
    void expectBackBufferAs(const std::function<void(BITMAP*)>& render, uint32_t startColour) {
        // The expected picture has the back buffer's size and starting colour, so only what render
        // draws can differ.
        BITMAP* expected = create_bitmap(backBuffer->w, backBuffer->h);
        clear_to_color(expected, static_cast<int>(startColour));
        render(expected);
        EXPECT_EQ(differingPixels(expected, backBuffer), 0);
        destroy_bitmap(expected);
    }

    // Walks the dimensions of a, so b must be at least as large; expectBackBufferAs meets this by
    // creating a to match the back buffer.
    static int differingPixels(BITMAP* a, BITMAP* b) {
        int count = 0;
        for (int y = 0; y < a->h; ++y) {
            for (int x = 0; x < a->w; ++x) {
                count += pixel(a, x, y) != pixel(b, x, y);
            }
        }
        return count;
    }

    // Pixels of the rectangle x0..x1, y0..y1 (inclusive) in the given colour.
    static int countColour(BITMAP* bitmap, int x0, int y0, int x1, int y1, uint32_t colour) {
        int count = 0;
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                count += pixel(bitmap, x, y) == colour;
            }
        }
        return count;
    }
};

// drawText

struct TextCase {
    const char* name;
    std::string text;
    int x;
    int align;
    // Left and Right name the Allegro call that reproduces the text at expectedX, while Nothing
    // means the back buffer keeps only kMarker.
    enum Expect { Left, Right, Nothing } expect;
    int expectedX; // left or right edge
};

// Gives each parameter its name in gtest failure output instead of a byte dump.
void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

class DrawTextTest : public DrawTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(DrawTextTest, PlacesTextOnTransparentBackground) {
    const TextCase& c = GetParam();
    clear_to_color(backBuffer, kMarker);
    // Alignment 0 places the text left at x, 1 right-aligned at x and 2 centred; the cases show
    // that other values draw nothing.
    drawText(c.text.c_str(), c.x, 40, 0xFFFF00, c.align);
    expectBackBufferAs(
        [&](BITMAP* expected) {
            if (c.expect == TextCase::Right) {
                // A background colour of -1 draws no fill behind the text, which is the
                // transparent background that drawText must match.
                textout_right_ex(expected, font, c.text.c_str(), c.expectedX, 40, 0xFFFF00, -1);
            } else if (c.expect == TextCase::Left) {
                textout_ex(expected, font, c.text.c_str(), c.expectedX, 40, 0xFFFF00, -1);
            }
        },
        kMarker);
}

// Centring ignores x and uses the 512-pixel window with 8-pixel glyphs: ten characters are 80
// wide, so they start at (512 - 80) / 2 = 216; 64 characters fill 512 and start at 0; 70
// characters are 560 wide and start at -24.
INSTANTIATE_TEST_SUITE_P(
    Alignments, DrawTextTest,
    ::testing::Values(TextCase{"LeftAtX", "Start game", 30, 0, TextCase::Left, 30},
                      TextCase{"RightEdgeAtX", "v1.1", 512, 1, TextCase::Right, 512},
                      TextCase{"CentredTenCharacters", "0123456789", 333, 2, TextCase::Left, 216},
                      TextCase{"CentredSixtyFourCharacters", std::string(64, 'W'), 100, 2,
                               TextCase::Left, 0},
                      TextCase{"CentredTooLongStartsLeftOfWindow", std::string(70, 'W'), 0, 2,
                               TextCase::Left, -24},
                      TextCase{"AlignThreeDrawsNothing", "Exit", 30, 3, TextCase::Nothing, 0},
                      TextCase{"AlignMinusOneDrawsNothing", "Exit", 30, -1, TextCase::Nothing, 0}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return info.param.name; });

// drawScore

TEST_F(DrawTest, ScoreZeroShowsNineDimZerosAndOneBrightDigit) {
    clear_to_color(backBuffer, kMarker);
    drawScore(80, 513, 0);
    // The ten-character field x 0..79 has a black background; the leading zeros are dim.
    for (int cell = 0; cell < 10; ++cell) {
        // Character cell n spans x 8n..8n+7; each leading cell may hold only dim and black pixels,
        // while the last cell holds the bright 0, with no dim pixel and not all black.
        int x0 = 8 * cell;
        int dim = countColour(backBuffer, x0, 513, x0 + 7, 520, 0x445566);
        int black = countColour(backBuffer, x0, 513, x0 + 7, 520, 0);
        if (cell < 9) {
            EXPECT_GT(dim, 0) << "cell " << cell;
            EXPECT_EQ(dim + black, 64) << "cell " << cell;
        } else {
            EXPECT_EQ(dim, 0);
            EXPECT_LT(black, 64);
        }
    }
    // Pixels just right of the field and just above it keep the marker, so the black background
    // stays within x 0..79, y 513..520.
    EXPECT_EQ(pixel(backBuffer, 80, 513), kMarker);
    EXPECT_EQ(pixel(backBuffer, 40, 512), kMarker);
}

TEST_F(DrawTest, ScoreOfAllTenDigitsHasNoDimZero) {
    clear_to_color(backBuffer, kMarker);
    // 4294967295 is the largest uint32_t and has ten digits, so no leading zero remains; a colour
    // of -1 draws the digits in the font's own colours.
    drawScore(80, 513, 4294967295u);
    EXPECT_EQ(countColour(backBuffer, 0, 513, 79, 520, 0x445566), 0);
    expectBackBufferAs(
        [](BITMAP* expected) { textout_right_ex(expected, font, "4294967295", 80, 513, -1, 0); },
        kMarker);
}

TEST_F(DrawTest, ScoreDigitsCoverTheLastZeros) {
    // Four digits end at x = 80, so the six dim zeros ending at x = 48 stay visible; the back
    // buffer starts black here, hence the starting colour 0.
    drawScore(80, 513, 1234);
    expectBackBufferAs(
        [](BITMAP* expected) {
            textout_right_ex(expected, font, "000000", 48, 513, 0x445566, 0);
            textout_right_ex(expected, font, "1234", 80, 513, -1, 0);
        },
        0);
}

// The readout as the Part draws it: ten dim zeros, then the digits, both on black.
void drawReadoutDirectly(BITMAP* target, int x, int y, uint32_t value) {
    // The digits are drawn second with a black background, so they cover the zeros they overlap.
    textout_right_ex(target, font, "0000000000", x, y, 0x445566, 0);
    textout_right_ex(target, font, std::to_string(value).c_str(), x, y, -1, 0);
}

// The same values again, elsewhere and partly outside the back buffer: each time exactly what
// the two texts draw there.
TEST_F(DrawTest, ScoreDrawnAgainAnywhereIsTheSameReadout) {
    // The list returns to (80, 513, 1234) at the end and includes places that run off the top edge
    // and past the bottom right, so a repeated value must still appear at its own place and be
    // clipped like the direct texts.
    struct Place {
        int x, y;
        uint32_t value;
    };
    for (Place p : {Place{80, 513, 1234}, Place{360, 256, 1234}, Place{360, 240, 7},
                    Place{40, 0, 1234}, Place{520, 524, 7}, Place{80, 513, 1234}}) {
        clear_to_color(backBuffer, kMarker);
        drawScore(p.x, p.y, p.value);
        expectBackBufferAs(
            [p](BITMAP* expected) { drawReadoutDirectly(expected, p.x, p.y, p.value); }, kMarker);
    }
}

// More values than the kept pictures: the first ones are made anew, the last ones kept.
TEST_F(DrawTest, ScoreOfManyValuesEachShowsItsOwn) {
    // Twenty values per round, and the second round repeats each of them.
    for (uint32_t round = 0; round < 2; ++round) {
        for (uint32_t value = 100; value < 140; value += 2) {
            clear_to_color(backBuffer, kMarker);
            drawScore(80, 513, value);
            expectBackBufferAs(
                [value](BITMAP* expected) { drawReadoutDirectly(expected, 80, 513, value); },
                kMarker);
        }
    }
}

// Solid 8 x 8 blocks from ' ' to '9', red and green in turn, each framed in the colour of the
// top-left pixel, as Allegro's font grabber reads a font from a bitmap.
FONT* blockFont() {
    // Twenty-six glyphs from ' ' to '9', each 8 by 8 at x = 9i + 1 on a sheet 235 by 10, separated
    // by the yellow lines that form their frame.
    const int glyphs = '9' - ' ' + 1;
    BITMAP* sheet = create_bitmap(9 * glyphs + 1, 10);
    clear_to_color(sheet, 0xFFFF00);
    for (int i = 0; i < glyphs; ++i) {
        // Even indexes are red and odd ones green, so '2', at index 18, is red.
        rectfill(sheet, 9 * i + 1, 1, 9 * i + 8, 8, i % 2 ? 0x00FF00 : 0xFF0000);
    }
    FONT* blocks = grab_font_from_bitmap(sheet);
    destroy_bitmap(sheet);
    return blocks;
}

TEST_F(DrawTest, ScoreFollowsAChangeOfFont) {
    // This first draw happens before the font swap, so nothing drawn with the datafile font may
    // show up in the second draw.
    drawScore(80, 513, 42);
    FONT* datafileFont = font;
    font = blockFont();
    ASSERT_NE(font, nullptr);
    clear_to_color(backBuffer, kMarker);
    drawScore(80, 513, 42);
    expectBackBufferAs([](BITMAP* expected) { drawReadoutDirectly(expected, 80, 513, 42); },
                       kMarker);
    // In '42' the '2' occupies x 72..79, so pixel (79, 513) falls in its red block.
    EXPECT_EQ(pixel(backBuffer, 79, 513), 0xFF0000u) << "the block of 2";
    // The block font is freed and the datafile font restored so that later tests draw with it.
    destroy_font(font);
    font = datafileFont;
}

// drawTimer

struct TimerCase {
    // The cases imply 100 units per second, since 6000 shows 1:00. They show whole seconds rounded
    // down, a colon on even seconds and a space on odd ones, and 0:00 for negative times.
    int32_t time;
    const char* text;
};

void PrintTo(const TimerCase& c, std::ostream* os) {
    *os << c.time;
}

class TimerTextTest : public ::testing::TestWithParam<TimerCase> {};

TEST_P(TimerTextTest, ShowsMinutesBlinkingColonAndSeconds) {
    EXPECT_EQ(timerText(GetParam().time), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(LevelTimes, TimerTextTest,
                         ::testing::Values(TimerCase{12000, "2:00"}, TimerCase{11999, "1 59"},
                                           TimerCase{6000, "1:00"}, TimerCase{5999, "0 59"},
                                           TimerCase{1000, "0:10"}, TimerCase{999, "0 09"},
                                           TimerCase{199, "0 01"}, TimerCase{150, "0 01"},
                                           TimerCase{100, "0 01"}, TimerCase{99, "0:00"},
                                           TimerCase{-1, "0:00"}, TimerCase{-99, "0:00"}),
                         [](const ::testing::TestParamInfo<TimerCase>& info) {
                             // Test names may not contain '-', so negative times are spelled out
                             // with Minus.
                             int32_t t = info.param.time;
                             return (t < 0 ? "AtMinus" : "At") + std::to_string(t < 0 ? -t : t);
                         });

TEST_F(DrawTest, TimerDrawsTheLevelTimeAtItsPlace) {
    clear_to_color(backBuffer, kMarker);
    // 11999 falls in an odd second, so the colon is blank: 1 59 at (150, 513) on a transparent
    // background.
    levelTimer = 11999;
    drawTimer();
    expectBackBufferAs(
        [](BITMAP* expected) { textout_ex(expected, font, "1 59", 150, 513, -1, -1); }, kMarker);
}

// drawTile

struct TileCase {
    const char* name;
    int kind;
    // The number of rand() calls drawTile must make for this kind: one for a tile variant, none
    // for empty or negative kinds.
    int randCalls;
};

void PrintTo(const TileCase& c, std::ostream* os) {
    *os << "kind " << c.kind;
}

class DrawTileTest : public DrawTest, public ::testing::WithParamInterface<TileCase> {};

TEST_P(DrawTileTest, DrawsOneCellAndUsesRandOnlyForTiles) {
    const TileCase& c = GetParam();
    clear_to_color(levelLayer, kMarker);
    // The first value after seeding 77 decides the variant, and reseeding before drawTile makes it
    // draw that same variant.
    std::srand(77);
    int variant = std::rand() % 4;
    std::srand(77);
    drawTile(5, 9, c.kind);
    int next = std::rand();

    // Replaying randCalls values after the seed must reach the same next value that followed
    // drawTile, which proves drawTile used exactly that many.
    std::srand(77);
    for (int i = 0; i < c.randCalls; ++i) {
        std::rand();
    }
    EXPECT_EQ(next, std::rand()) << "rand calls";

    uint32_t cellColour = kMarker;
    if (c.kind == 0) {
        cellColour = 0;
    } else if (c.kind > 0) {
        cellColour = test_media::tileColour(c.kind, variant);
    }
    // Cell (5, 9) spans x 80..95 and y 144..159, 256 pixels; for a negative kind cellColour stays
    // kMarker, so no pixel may change.
    EXPECT_EQ(countColour(levelLayer, 80, 144, 95, 159, cellColour), 256);
    EXPECT_EQ(countColour(levelLayer, 0, 0, 511, 511, kMarker),
              512 * 512 - (cellColour == kMarker ? 0 : 256));
}

INSTANTIATE_TEST_SUITE_P(Kinds, DrawTileTest,
                         ::testing::Values(TileCase{"EmptyIsBlack", 0, 0},
                                           TileCase{"GoldFromRowThree", 4, 1},
                                           TileCase{"LastKindFromRowFourteen", 15, 1},
                                           TileCase{"NegativeDrawsNothing", -1, 0}),
                         [](const ::testing::TestParamInfo<TileCase>& info) {
                             return info.param.name;
                         });

TEST_F(DrawTest, RedrawnTileMayTakeAnyOfItsFourVariants) {
    bool seen[4] = {};
    std::srand(5);
    for (int i = 0; i < 64; ++i) {
        drawTile(0, 0, 2);
        uint32_t drawn = pixel(levelLayer, 8, 8);
        for (int v = 0; v < 4; ++v) {
            seen[v] = seen[v] || drawn == test_media::tileColour(2, v);
        }
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2] && seen[3]);
}

// drawBox

struct BoxCase {
    int x, y, w, h;
};

void PrintTo(const BoxCase& b, std::ostream* os) {
    *os << b.x << "," << b.y << " " << b.w << "x" << b.h;
}

class DrawBoxTest : public DrawTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(DrawBoxTest, FillsCornersInclusiveWithWhiteOuterRing) {
    const BoxCase& b = GetParam();
    clear_to_color(backBuffer, kMarker);
    drawBox(b.x, b.y, b.w, b.h, 0x102030);
    // Corners are inclusive, so the box covers (w + 1) by (h + 1) pixels. For 10, 20, 5, 3 that is
    // 24 pixels, of which an inner 4 by 2 = 8 are filled and 16 form the white ring.
    int x1 = b.x + b.w;
    int y1 = b.y + b.h;
    int area = (b.w + 1) * (b.h + 1);
    int ring = area - (b.w - 1) * (b.h - 1);
    EXPECT_EQ(countColour(backBuffer, b.x, b.y, x1, y1, 0xFFFFFF), ring);
    EXPECT_EQ(countColour(backBuffer, b.x + 1, b.y + 1, x1 - 1, y1 - 1, 0x102030), area - ring);
    // Every other pixel of the 512 by 528 back buffer, the status rows included, keeps the marker.
    EXPECT_EQ(countColour(backBuffer, 0, 0, 511, 527, kMarker), 512 * 528 - area);
}

INSTANTIATE_TEST_SUITE_P(Boxes, DrawBoxTest,
                         ::testing::Values(BoxCase{128, 104, 248, 176}, BoxCase{10, 20, 5, 3},
                                           BoxCase{0, 0, 2, 2}),
                         [](const ::testing::TestParamInfo<BoxCase>& info) {
                             const BoxCase& b = info.param;
                             return "At" + std::to_string(b.x) + "x" + std::to_string(b.y) +
                                    "Size" + std::to_string(b.w) + "x" + std::to_string(b.h);
                         });

// Layer, sprites, level number

TEST_F(DrawTest, LevelLayerCoversThePlayfieldOnly) {
    // Distinct colours in the layer and in the back buffer show that the copy covers rows 0..511
    // and leaves the 16 status rows 512..527 alone.
    clear_to_color(levelLayer, kMarker);
    clear_to_color(backBuffer, 0x000033);
    drawLevelLayer();
    EXPECT_EQ(countColour(backBuffer, 0, 0, 511, 511, kMarker), 512 * 512);
    EXPECT_EQ(countColour(backBuffer, 0, 512, 511, 527, 0x000033), 512 * 16);
    clearLevelLayer();
    EXPECT_EQ(countColour(levelLayer, 0, 0, 511, 511, 0), 512 * 512);
}

TEST_F(DrawTest, SpriteKeepsItsMaskTransparent) {
    clear_to_color(backBuffer, kMarker);
    drawAssetSprite(100, 50, ASSET_ENEMY + 2);
    // Only the top-left pixel keeps the marker, and the other 255 of the 16 by 16 carry the sprite
    // colour, so that corner is masked.
    EXPECT_EQ(pixel(backBuffer, 100, 50), kMarker);
    EXPECT_EQ(countColour(backBuffer, 100, 50, 115, 65, test_media::spriteColour(ASSET_ENEMY + 2)),
              255);
}

TEST_F(DrawTest, FirstLivesIconFallsOutsideTheBackBuffer) {
    // At x = 512 the icon lies wholly right of the buffer and adds nothing; at x = 496 it covers x
    // 496..511 and rows 512..527, which gives exactly one sprite's 255 pixels.
    drawAssetSprite(512, 512, ASSET_PLAYER);
    drawAssetSprite(496, 512, ASSET_PLAYER);
    EXPECT_EQ(countColour(backBuffer, 0, 0, 511, 527, test_media::spriteColour(ASSET_PLAYER)), 255);
}

TEST_F(DrawTest, LevelNumberOnBlackInTheStatusRow) {
    clear_to_color(backBuffer, kMarker);
    // The expected picture puts the text at x = 384 in the status row on a black background.
    drawLevelNumber(12);
    expectBackBufferAs(
        [](BITMAP* expected) { textout_ex(expected, font, "Level 12", 384, 513, -1, 0); }, kMarker);
}

} // namespace
