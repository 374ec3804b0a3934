/*
 * Checks the packed assets file. The tests cover its size, that it loads only with the right
 * password, and that its objects have the types, sizes, colours and sounds that the game uses. A
 * global environment starts the headless media once for the whole run. AssetsTest loads the
 * datafile once per suite, and its helpers read tiles, sprites, samples and font glyphs as
 * 0xRRGGBB values.
 */
#include "headless_media.h"
#include "media.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

// The sprites' mask colour, which tiles must not contain.
constexpr int kMagenta = 0xFF00FF;

// The game's headless media, on whose drawing bitmaps the datafiles under test are used.
// Where TearDown does not run (a death test's child), the media is left to the end of the
// process: Allegro shuts down at exit before the environments are deleted.
HeadlessMedia* media = nullptr;

class AllegroEnvironment : public ::testing::Environment {
public:
    // A failed start is reported with the media's own error text.
    void SetUp() override {
        media = new HeadlessMedia;
        ASSERT_TRUE(media->ok()) << media->error();
    }
    void TearDown() override {
        delete media;
        media = nullptr;
    }
};

// Registering during static initialisation hands the environment to Google Test before any test
// runs.
[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new AllegroEnvironment);

DATAFILE* loadWith(const char* password) {
    // The password is cleared right after the load, so later packfile reads use none.
    packfile_password(password);
    DATAFILE* data = load_datafile(KRAMBOLT_ASSETS_DAT);
    packfile_password(nullptr);
    return data;
}

// The datafile, loaded once for all tests that read its objects.
class AssetsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        data = loadWith(KRAMBOLT_DATAFILE_PASSWORD);
        ASSERT_NE(data, nullptr);
        // Sets the datafile's palette before any test in the suite draws.
        set_palette(static_cast<RGB*>(data[ASSET_PALETTE].dat));
    }
    static void TearDownTestSuite() {
        unload_datafile(data);
        data = nullptr;
    }

    static BITMAP* bitmap(int index) { return static_cast<BITMAP*>(data[index].dat); }
    static SAMPLE* sample(int index) { return static_cast<SAMPLE*>(data[index].dat); }
    static FONT* assetFont() { return static_cast<FONT*>(data[ASSET_FONT].dat); }

    static uint32_t pixel(BITMAP* b, int x, int y) {
        // Drops the byte above 0xRRGGBB so that pixels compare equal to plain colour values.
        return static_cast<uint32_t>(getpixel(b, x, y)) & 0xFFFFFFu;
    }

    // A 16 x 16 cell of a bitmap as 0xRRGGBB values, row by row.
    static std::vector<uint32_t> cell(BITMAP* b, int x0, int y0) {
        std::vector<uint32_t> pixels;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                pixels.push_back(pixel(b, x0 + x, y0 + y));
            }
        }
        return pixels;
    }

    static std::vector<uint32_t> tile(int kind, int variant) {
        // Kind k sits in the row band k-1 and variant v in the column band v, each 16 pixels wide,
        // so kind 3 variant 2 starts at (32, 32).
        return cell(bitmap(ASSET_TILES), 16 * variant, 16 * (kind - 1));
    }

    // One character drawn on black into a fresh 8 x 16 bitmap; the caller destroys it.
    static BITMAP* glyph(int code, int colour) {
        BITMAP* b = create_bitmap(8, 16);
        clear_bitmap(b);
        char text[2] = {static_cast<char>(code), 0};
        // The -1 background draws no background, so only ink pixels are non-zero.
        textout_ex(b, assetFont(), text, 0, 0, colour, -1);
        return b;
    }

    static int inkPixels(BITMAP* b) {
        int count = 0;
        for (int y = 0; y < b->h; ++y) {
            for (int x = 0; x < b->w; ++x) {
                count += pixel(b, x, y) != 0;
            }
        }
        return count;
    }

    static DATAFILE* data;
};

DATAFILE* AssetsTest::data = nullptr;

TEST(AssetsFile, IsWellUnderOneMebibyte) {
    // The limit is 512 KiB, half a mebibyte.
    EXPECT_LT(std::filesystem::file_size(KRAMBOLT_ASSETS_DAT), 512u * 1024u);
}

TEST(AssetsFile, LoadsWithThePassword) {
    DATAFILE* data = loadWith(KRAMBOLT_DATAFILE_PASSWORD);
    EXPECT_NE(data, nullptr);
    unload_datafile(data);
}

TEST(AssetsFile, IsRefusedWithoutThePasswordOrWithAWrongOne) {
    std::string upper = KRAMBOLT_DATAFILE_PASSWORD;
    // Moves each character by the distance from lowercase to uppercase letters, so a lowercase
    // password becomes its uppercase form.
    for (char& c : upper) {
        c = static_cast<char>(c - 'a' + 'A');
    }
    std::string shifted = KRAMBOLT_DATAFILE_PASSWORD;
    // Changes only the first character to the next letter, wrapping z round to a.
    shifted[0] = shifted[0] == 'z' ? 'a' : static_cast<char>(shifted[0] + 1);
    std::string longer = std::string(KRAMBOLT_DATAFILE_PASSWORD) + "x";
    // No password, an empty one and three near misses must all fail to load.
    const char* wrong[] = {nullptr, "", shifted.c_str(), upper.c_str(), longer.c_str()};
    for (const char* password : wrong) {
        SCOPED_TRACE(password ? password : "(none)");
        DATAFILE* data = loadWith(password);
        EXPECT_EQ(data, nullptr);
        if (data) {
            unload_datafile(data);
        }
    }
}

TEST_F(AssetsTest, HoldsTheEighteenObjectsInTheGamesOrder) {
    struct Expected {
        int index;
        int type;
        const char* name;
    };
    const Expected table[] = {
        {ASSET_TILES, DAT_BITMAP, "TILES_BMP"},
        {ASSET_PLAYER, DAT_BITMAP, "PLAYER_LEFT_1_BMP"},
        {ASSET_PLAYER + 1, DAT_BITMAP, "PLAYER_LEFT_2_BMP"},
        {ASSET_PLAYER + 2, DAT_BITMAP, "PLAYER_RIGHT_1_BMP"},
        {ASSET_PLAYER + 3, DAT_BITMAP, "PLAYER_RIGHT_2_BMP"},
        {ASSET_PLAYER + 4, DAT_BITMAP, "PLAYER_CLIMB_1_BMP"},
        {ASSET_PLAYER + 5, DAT_BITMAP, "PLAYER_CLIMB_2_BMP"},
        {ASSET_ENEMY, DAT_BITMAP, "ENEMY_LEFT_1_BMP"},
        {ASSET_ENEMY + 1, DAT_BITMAP, "ENEMY_LEFT_2_BMP"},
        {ASSET_ENEMY + 2, DAT_BITMAP, "ENEMY_RIGHT_1_BMP"},
        {ASSET_ENEMY + 3, DAT_BITMAP, "ENEMY_RIGHT_2_BMP"},
        {SFX_DEATH, DAT_SAMPLE, "DEATH_WAV"},
        {SFX_DIG, DAT_SAMPLE, "DIG_WAV"},
        {SFX_REFILL, DAT_SAMPLE, "REFILL_WAV"},
        {SFX_GOLD, DAT_SAMPLE, "GOLD_WAV"},
        {SFX_TRAPPED, DAT_SAMPLE, "TRAPPED_WAV"},
        {ASSET_FONT, DAT_FONT, "FONT_TXT"},
        {ASSET_PALETTE, DAT_PALETTE, "PALETTE_BMP"},
    };
    for (const Expected& e : table) {
        SCOPED_TRACE(e.name);
        // Each object must sit at the index the game uses, with the expected type, loaded data and
        // name property.
        EXPECT_EQ(data[e.index].type, e.type);
        EXPECT_NE(data[e.index].dat, nullptr);
        EXPECT_STREQ(get_datafile_property(&data[e.index], DAT_NAME), e.name);
    }
    // The table must end right after the 18 objects.
    EXPECT_EQ(data[ASSET_COUNT].type, DAT_END);
}

TEST_F(AssetsTest, TileSheetIsThirtyTwoBitWithARowForEveryKind) {
    BITMAP* sheet = bitmap(ASSET_TILES);
    EXPECT_EQ(bitmap_color_depth(sheet), 32);
    EXPECT_GE(sheet->w, 64);
    // Fifteen kinds of 16 rows each need 240 rows, and four variants of 16 columns each need 64
    // columns.
    EXPECT_GE(sheet->h, 240);
    std::set<std::vector<uint32_t>> distinct;
    for (int kind = 1; kind <= 15; ++kind) {
        for (int v = 0; v < 4; ++v) {
            SCOPED_TRACE("kind " + std::to_string(kind) + " variant " + std::to_string(v));
            std::vector<uint32_t> t = tile(kind, v);
            // More than 8 of the 256 pixels must be non-black, and none may be the mask colour.
            EXPECT_GT(16 * 16 - std::count(t.begin(), t.end(), 0u), 8) << "nearly all black";
            EXPECT_EQ(std::count(t.begin(), t.end(), static_cast<uint32_t>(kMagenta)), 0);
        }
        distinct.insert(tile(kind, 0));
    }
    // Only variant 0 of each kind is collected, so every kind's first variant must differ from
    // every other kind's.
    EXPECT_EQ(distinct.size(), 15u) << "every kind has a look of its own";
}

// Bricks lie side by side in floors and walls, ladders run on up and down, ropes across: every
// variant has the same joining edges as the first, so any mix of variants meets without a seam.
TEST_F(AssetsTest, BrickLadderAndRopeVariantsJoinSeamlessly) {
    struct Joins {
        int kind;
        bool upAndDown, sideways;
    };
    // Kind 1 must match on all four edges, kind 2 only on the top and bottom, and kind 3 only on
    // the left and right.
    const Joins joins[] = {{1, true, true}, {2, true, false}, {3, false, true}};
    for (const Joins& j : joins) {
        std::vector<uint32_t> first = tile(j.kind, 0);
        for (int v = 1; v < 4; ++v) {
            std::vector<uint32_t> other = tile(j.kind, v);
            for (int i = 0; i < 16; ++i) {
                SCOPED_TRACE("kind " + std::to_string(j.kind) + " variant " + std::to_string(v) +
                             " edge pixel " + std::to_string(i));
                if (j.upAndDown) {
                    // Indexes i and 240+i are the top and bottom rows, and 16i and 16i+15 are the
                    // left and right columns.
                    EXPECT_EQ(other[i], first[i]);
                    EXPECT_EQ(other[15 * 16 + i], first[15 * 16 + i]);
                }
                if (j.sideways) {
                    EXPECT_EQ(other[16 * i], first[16 * i]);
                    EXPECT_EQ(other[16 * i + 15], first[16 * i + 15]);
                }
            }
        }
    }
}

TEST_F(AssetsTest, GoldShinesOnBlack) {
    for (int v = 0; v < 4; ++v) {
        SCOPED_TRACE(v);
        int bright = 0;
        for (uint32_t p : tile(4, v)) {
            // A pixel counts as bright when red is above 0xE0, green above 0xA0 and blue below
            // 0x80. So 0xFFC040 counts and 0xFFFF80 does not.
            bright += (p >> 16 & 0xFF) > 0xE0 && (p >> 8 & 0xFF) > 0xA0 && (p & 0xFF) < 0x80;
        }
        EXPECT_GE(bright, 20);
    }
}

TEST_F(AssetsTest, SpritesAreSixteenSquareWithMaskPixels) {
    std::set<std::vector<uint32_t>> distinct;
    for (int index = ASSET_PLAYER; index < SFX_DEATH; ++index) {
        SCOPED_TRACE(index);
        BITMAP* sprite = bitmap(index);
        EXPECT_EQ(bitmap_color_depth(sprite), 32);
        EXPECT_EQ(sprite->w, 16);
        EXPECT_EQ(sprite->h, 16);
        std::vector<uint32_t> pixels = cell(sprite, 0, 0);
        long masked = std::count(pixels.begin(), pixels.end(), static_cast<uint32_t>(kMagenta));
        // More than 64 of the 256 pixels must be mask and more than 48 must be drawn.
        EXPECT_GT(masked, 64);
        EXPECT_GT(256 - masked, 48);
        EXPECT_EQ(bitmap_mask_color(sprite), kMagenta);
        distinct.insert(pixels);
    }
    // All ten sprites must differ, so neither frame of a pair repeats the other.
    EXPECT_EQ(distinct.size(), 10u) << "each pair is a two-frame animation";
}

TEST_F(AssetsTest, SpriteMaskIsSeeThrough) {
    BITMAP* target = create_bitmap(16, 16);
    clear_to_color(target, 0x123456);
    draw_sprite(target, bitmap(ASSET_PLAYER), 0, 0);
    // The first player sprite's corner is expected to be a mask pixel, so the background must show
    // through there.
    EXPECT_EQ(pixel(target, 0, 0), 0x123456u);
    std::vector<uint32_t> drawn = cell(target, 0, 0);
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), static_cast<uint32_t>(kMagenta)), 0);
    destroy_bitmap(target);
}

TEST_F(AssetsTest, SamplesAreShortMonoAndUnclipped) {
    std::set<unsigned long> lengths;
    for (int index = SFX_DEATH; index <= SFX_TRAPPED; ++index) {
        SCOPED_TRACE(index);
        SAMPLE* s = sample(index);
        EXPECT_TRUE(s->bits == 8 || s->bits == 16);
        EXPECT_EQ(s->stereo, 0);
        EXPECT_TRUE(s->freq == 22050 || s->freq == 44100);
        // A sample of 11025 frames at 22050 Hz lasts 0.5 seconds, which is inside the allowed 0.05
        // to 1 second.
        double seconds = static_cast<double>(s->len) / s->freq;
        EXPECT_GE(seconds, 0.05);
        EXPECT_LE(seconds, 1.0);
        // Allegro keeps samples unsigned, centred on half of full scale.
        long full = s->bits == 16 ? 0xFFFF : 0xFF;
        long low = full, high = 0;
        for (unsigned long i = 0; i < s->len; ++i) {
            long v = s->bits == 16 ? static_cast<const uint16_t*>(s->data)[i]
                                   : static_cast<const uint8_t*>(s->data)[i];
            low = std::min(low, v);
            high = std::max(high, v);
        }
        // Reaching 0 or full scale counts as clipped. The range must exceed a quarter of full
        // scale, which is 63 for 8-bit samples.
        EXPECT_GT(low, 0) << "clipped";
        EXPECT_LT(high, full) << "clipped";
        EXPECT_GT(high - low, full / 4) << "too quiet to hear";
        lengths.insert(s->len);
    }
    // Five distinct lengths stand for five different sounds.
    EXPECT_EQ(lengths.size(), 5u) << "five different sounds";
}

TEST_F(AssetsTest, FontCoversCodesOneToTwoHundredFiftyFiveInOneRange) {
    FONT* f = assetFont();
    EXPECT_TRUE(is_color_font(f));
    ASSERT_EQ(get_font_ranges(f), 1);
    EXPECT_EQ(get_font_range_begin(f, 0), 1);
    EXPECT_EQ(get_font_range_end(f, 0), 255);
}

TEST_F(AssetsTest, EveryCharacterIsEightPixelsWideAndFitsTheStatusRow) {
    FONT* f = assetFont();
    // Texts stand at y 513 in the status row, whose last pixel row is 527.
    EXPECT_LE(text_height(f), 15);
    for (int code = 1; code < 256; ++code) {
        char text[2] = {static_cast<char>(code), 0};
        EXPECT_EQ(text_length(f, text), 8) << code;
    }
    // Nine characters at 8 pixels each make 72.
    EXPECT_EQ(text_length(f, "Level 255"), 72);
}

TEST_F(AssetsTest, PrintableAsciiAndLatinLettersHaveInkAndControlCodesAreBlank) {
    struct Range {
        int first, last;
        bool ink;
    };
    // The codes between the listed ranges are not checked.
    const Range ranges[] = {
        {1, 31, false},     {32, 32, false},    {33, 126, true},    {127, 159, false},
        {0xC0, 0xD6, true}, {0xD8, 0xF6, true}, {0xF8, 0xFF, true},
    };
    for (const Range& r : ranges) {
        for (int code = r.first; code <= r.last; ++code) {
            SCOPED_TRACE(code);
            BITMAP* g = glyph(code, -1);
            EXPECT_EQ(inkPixels(g) > 0, r.ink);
            destroy_bitmap(g);
        }
    }
}

TEST_F(AssetsTest, FontKeepsItsOwnColoursAtMinusOneAndTakesAGivenColour) {
    BITMAP* own = glyph('A', -1);
    BITMAP* red = glyph('A', 0xFF0000);
    std::set<uint32_t> colours;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 8; ++x) {
            uint32_t p = pixel(own, x, y);
            if (p) {
                colours.insert(p);
            }
            // With a given colour, every ink pixel takes that colour and the rest stays black.
            EXPECT_EQ(pixel(red, x, y), p ? 0xFF0000u : 0u);
        }
    }
    // At least two ink colours show that the font has colours of its own.
    EXPECT_GE(colours.size(), 2u);
    destroy_bitmap(own);
    destroy_bitmap(red);
}

TEST_F(AssetsTest, CodeDBIsAFullBlockCursor) {
    int height = text_height(assetFont());
    BITMAP* g = glyph(0xDB, 0xFF5500);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 8; ++x) {
            // The rows within the font's height must be fully inked, and the rows below must stay
            // black.
            EXPECT_EQ(pixel(g, x, y), y < height ? 0xFF5500u : 0u) << x << "," << y;
        }
    }
    destroy_bitmap(g);
}

TEST_F(AssetsTest, PaletteStartsWithBlackAndHoldsTheFontColours) {
    const RGB* palette = static_cast<const RGB*>(data[ASSET_PALETTE].dat);
    EXPECT_EQ(palette[0].r | palette[0].g | palette[0].b, 0);
    std::set<uint32_t> inPalette;
    for (int i = 0; i < PAL_SIZE; ++i) {
        // _rgb_scale_6 widens each 6-bit palette component to 8 bits before the 0xRRGGBB value is
        // built.
        inPalette.insert(
            static_cast<uint32_t>(makecol32(_rgb_scale_6[palette[i].r], _rgb_scale_6[palette[i].g],
                                            _rgb_scale_6[palette[i].b])) &
            0xFFFFFFu);
    }
    BITMAP* g = glyph('W', -1);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 8; ++x) {
            // The black background passes through palette entry 0.
            EXPECT_TRUE(inPalette.count(pixel(g, x, y))) << x << "," << y;
        }
    }
    destroy_bitmap(g);
}

} // namespace
