/*
 * Exercises MapSet against maps written to a scratch file: each test writes maps, builds a MapSet
 * that reads them, loads a level, then checks tiles, scent values, hole refills and the pixels
 * drawn into levelLayer. Map cells are stored column-major at index x * 32 + y, and levelLayer
 * cells are 16 pixels square, so cell (x, y) covers pixels 16x..16x+15. Tile pixels are matched
 * against any of four variant colours because drawing picks one per rand(), and tests that need
 * exact colours reseed rand to replay that choice. Sounds are counted through Allegro voice
 * numbers by SampleStarts.
 */
#include "map_set.h"
#include "media.h"
#include "test_maps.h"
#include "test_media.h"
#include "tile_kind.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

using test_maps::MapCells;
using test_maps::mapFromRows;
using test_maps::ScratchDir;

namespace {

// Counts the samples started through Allegro: even without sound hardware each play takes the
// next free voice, so after freeing them all the next voice number is the count of plays since.
class SampleStarts {
public:
    // Freeing every voice at construction makes count() start from zero, and the destructor frees
    // them again so later tests inherit no voices.
    SampleStarts() { reset(); }
    ~SampleStarts() { reset(); }

    void reset() {
        for (int voice = 0; voice < 256; ++voice) {
            deallocate_voice(voice);
        }
    }

    int count() {
        // The probe takes a voice itself and frees it at once, so asking for the count does not
        // add to it; its volume of 0 keeps it silent.
        auto* probe = static_cast<SAMPLE*>(assets[SFX_REFILL].dat);
        int voice = play_sample(probe, 0, 127, 1000, 0);
        deallocate_voice(voice);
        return voice;
    }
};

// drawTile picks one of four variants, so a brick cell may show any of four colours.
bool isBrickTile(uint32_t colour) {
    for (int v = 0; v < 4; ++v) {
        if (colour == test_media::tileColour(Brick, v)) {
            return true;
        }
    }
    return false;
}

// Samples the middle of a 16-pixel cell, for example cell (4, 1) at pixel (72, 24).
uint32_t cellPixel(int x, int y) {
    return test_media::pixel(levelLayer, 16 * x + 8, 16 * y + 8);
}

// A level set read from a scratch "maps.bin" holding the given maps.
class MapSetTest : public ::testing::Test {
protected:
    // Clearing the bitmaps keeps one test's drawing out of the next test's pixel checks.
    void SetUp() override { test_media::clearBitmaps(); }

    void load(const std::vector<MapCells>& maps) {
        // The file is written before MapSet is constructed, since the tests expect the new object
        // to reflect it at once, as mapCount does without any loadLevel call.
        scratch.writeMaps(maps);
        mapSet = std::make_unique<MapSet>();
    }

    // The first map loaded in Linear mode.
    void play(const std::vector<std::string>& rows) {
        load({mapFromRows(rows)});
        mapSet->loadLevel(0, 0);
    }

    ScratchDir scratch;
    std::unique_ptr<MapSet> mapSet;
};

// Player start at (0, 0) over a full row of brick at y = 1, giving diggable cells whose clearing
// and refill can be watched.
const std::vector<std::string> brickFloor = {
    "P...............................",
    "################################",
};

TEST_F(MapSetTest, ConstructionLeavesQueuesEmptyAndCountdownIdle) {
    load({mapFromRows({"P"})});
    EXPECT_TRUE(mapSet->holes.empty());
    EXPECT_TRUE(mapSet->spawns.empty());
    // A fresh MapSet already holds the full countdown of 100, and its start position stays at 0
    // until a level is loaded.
    EXPECT_EQ(mapSet->refillCountdown, 100);
    EXPECT_EQ(mapSet->goldLeft, 0);
    EXPECT_EQ(mapSet->startX, 0);
    EXPECT_EQ(mapSet->startY, 0);
    EXPECT_EQ(mapSet->mapCount, 1);
}

TEST_F(MapSetTest, TileAtOutsideTheGridIsBrick) {
    MapCells cells = mapFromRows({"P"});
    // Index 31 * 32 + 31 is the far corner (31, 31), so the in-grid check covers the last cell as
    // well as the first.
    cells[31 * 32 + 31] = Gold;
    load({cells});
    mapSet->loadLevel(0, 0);
    const struct { int x, y; } outside[] = {{-1, 0}, {32, 5}, {0, -1}, {3, 32}, {-100, -100}};
    for (const auto& cell : outside) {
        EXPECT_EQ(mapSet->tileAt(cell.x, cell.y), Brick) << cell.x << ", " << cell.y;
    }
    EXPECT_EQ(mapSet->tileAt(31, 31), Gold);
    EXPECT_EQ(mapSet->tileAt(0, 0), PlayerStart);
}

TEST_F(MapSetTest, ClearCellEmptiesAndRedrawsTheCell) {
    play(brickFloor);
    ASSERT_TRUE(isBrickTile(cellPixel(4, 1)));
    mapSet->clearCell(4, 1);
    EXPECT_EQ(mapSet->tileAt(4, 1), Empty);
    EXPECT_EQ(cellPixel(4, 1), 0u);
    // The corner pixels (64, 16) and (79, 31) show that the whole 16 by 16 square was blacked, not
    // just its centre.
    EXPECT_EQ(test_media::pixel(levelLayer, 4 * 16, 16), 0u);
    EXPECT_EQ(test_media::pixel(levelLayer, 4 * 16 + 15, 31), 0u);
    EXPECT_TRUE(isBrickTile(cellPixel(3, 1)));
    EXPECT_TRUE(isBrickTile(cellPixel(5, 1)));
}

TEST_F(MapSetTest, ClearCellAndQueueHoleOutsideTheGridChangeNothing) {
    play(brickFloor);
    // Neither call may write past the grid or queue a hole that refillTick would later fill.
    const struct { int x, y; } outside[] = {{-1, 1}, {32, 1}, {0, -1}, {0, 32}};
    for (const auto& cell : outside) {
        mapSet->clearCell(cell.x, cell.y);
        mapSet->queueHole(cell.x, cell.y);
    }
    EXPECT_TRUE(mapSet->holes.empty());
    for (int x = 0; x < 32; ++x) {
        EXPECT_EQ(mapSet->tileAt(x, 1), Brick);
        EXPECT_TRUE(isBrickTile(cellPixel(x, 1)));
    }
}

TEST_F(MapSetTest, MarkScentSetsTheCellThenDecaysEveryCell) {
    play({"P"});
    // markScent takes pixel coordinates and divides them by 16, so (6 * 16 + 15, 7 * 16 + 15)
    // still lands in cell (6, 7). Each call leaves the marked cell at 59999 and lowers every other
    // cell by one, so (5, 7) reads 59998 after one more call and 59997 after two.
    mapSet->markScent(5 * 16, 7 * 16);
    EXPECT_EQ(mapSet->scentAt(5, 7), 59999u);
    mapSet->markScent(6 * 16 + 15, 7 * 16 + 15);
    EXPECT_EQ(mapSet->scentAt(6, 7), 59999u);
    EXPECT_EQ(mapSet->scentAt(5, 7), 59998u);
    mapSet->markScent(6 * 16, 7 * 16);
    EXPECT_EQ(mapSet->scentAt(6, 7), 59999u);
    EXPECT_EQ(mapSet->scentAt(5, 7), 59997u);
}

TEST_F(MapSetTest, MarkScentAboveTheTopRowMarksNothingButDecays) {
    play({"P"});
    mapSet->markScent(3 * 16, 4 * 16);
    // Pixel y = -16 is row -1: no cell is marked, yet the decay still runs and takes (3, 4) from
    // 59999 to 59998.
    mapSet->markScent(0, -16);
    EXPECT_EQ(mapSet->scentAt(3, 4), 59998u);
    for (int x = 0; x < 32; ++x) {
        for (int y = 0; y < 32; ++y) {
            if (x != 3 || y != 4) {
                EXPECT_EQ(mapSet->scent[x * 32 + y], 0u) << x << ", " << y;
            }
        }
    }
}

TEST_F(MapSetTest, MarkScentDividesTowardZero) {
    play({"P"});
    // Integer division truncates toward zero, so y = -8 gives row 0 rather than -1 and marks (2,
    // 0); (496, 496) gives (31, 31).
    mapSet->markScent(32, -8);
    EXPECT_EQ(mapSet->scentAt(2, 0), 59999u);
    mapSet->markScent(496, 496);
    EXPECT_EQ(mapSet->scentAt(31, 31), 59999u);
    EXPECT_EQ(mapSet->scentAt(2, 0), 59998u);
}

TEST_F(MapSetTest, ScentDecaysToZeroAndNoFurther) {
    play({"P"});
    // A raw value of 2 reaches 0 after two decays, and the third decay must not wrap the unsigned
    // value.
    mapSet->scent[9 * 32 + 9] = 2;
    mapSet->markScent(0, -16);
    mapSet->markScent(0, -16);
    EXPECT_EQ(mapSet->scentAt(9, 9), 0u);
    mapSet->markScent(0, -16);
    EXPECT_EQ(mapSet->scentAt(9, 9), 0u);
}

TEST_F(MapSetTest, ScentAtHidesBrickAndOutside) {
    play(brickFloor);
    mapSet->markScent(4 * 16, 1 * 16);
    // The raw array keeps the mark under brick and only scentAt hides it, so clearing the cell
    // makes the stored 59999 visible.
    EXPECT_EQ(mapSet->scent[4 * 32 + 1], 59999u);
    EXPECT_EQ(mapSet->scentAt(4, 1), 0u);
    mapSet->clearCell(4, 1);
    EXPECT_EQ(mapSet->scentAt(4, 1), 59999u);
    EXPECT_EQ(mapSet->scentAt(-1, 0), 0u);
    EXPECT_EQ(mapSet->scentAt(32, 0), 0u);
    EXPECT_EQ(mapSet->scentAt(0, -1), 0u);
    EXPECT_EQ(mapSet->scentAt(0, 32), 0u);
}

TEST_F(MapSetTest, RefillTickWithoutHolesChangesNothing) {
    play(brickFloor);
    SampleStarts samples;
    // Three hundred ticks span three full countdowns, yet without a queued hole neither a refill,
    // a sound nor a countdown change may happen.
    for (int update = 0; update < 300; ++update) {
        mapSet->refillTick();
    }
    EXPECT_EQ(mapSet->refillCountdown, 100);
    EXPECT_EQ(samples.count(), 0);
}

// Holes dug in updates 1 and 31 close at the ends of updates 100 and 200, oldest first.
TEST_F(MapSetTest, HolesRefillOneAtATimeOldestFirst) {
    play(brickFloor);
    SampleStarts samples;
    const int firstX = 4, secondX = 9;
    for (int update = 1; update <= 200; ++update) {
        if (update == 1) {
            mapSet->clearCell(firstX, 1);
            mapSet->queueHole(firstX, 1);
        }
        if (update == 31) {
            mapSet->clearCell(secondX, 1);
            mapSet->queueHole(secondX, 1);
        }
        mapSet->refillTick();
        // The countdown runs only while holes are queued and restarts at 100 after each refill, so
        // the hole dug at update 31 waits for the first one and closes at update 200, not 130.
        bool firstClosed = update >= 100;
        bool secondClosed = update >= 200;
        bool secondBrick = update < 31 || secondClosed;
        ASSERT_EQ(mapSet->tileAt(firstX, 1), firstClosed ? Brick : Empty) << "update " << update;
        ASSERT_EQ(mapSet->tileAt(secondX, 1), secondBrick ? Brick : Empty) << "update " << update;
        ASSERT_EQ(isBrickTile(cellPixel(firstX, 1)), firstClosed) << "update " << update;
        ASSERT_EQ(isBrickTile(cellPixel(secondX, 1)), secondBrick) << "update " << update;
        if (update == 99 || update == 100 || update == 199 || update == 200) {
            // The bools add as 0 or 1, so the count of refill sounds equals the holes closed so
            // far; at updates 99 and 199 the countdown reads 1, one tick before a refill.
            EXPECT_EQ(samples.count(), firstClosed + secondClosed) << "update " << update;
            EXPECT_EQ(mapSet->refillCountdown, update % 100 == 0 ? 100 : 1) << "update " << update;
        }
    }
    EXPECT_TRUE(mapSet->holes.empty());
    EXPECT_EQ(mapSet->refillCountdown, 100);
}

TEST_F(MapSetTest, ClearHolesMidCountdownLeavesCellsEmpty) {
    play(brickFloor);
    mapSet->clearCell(4, 1);
    mapSet->queueHole(4, 1);
    mapSet->clearCell(5, 1);
    mapSet->queueHole(5, 1);
    for (int update = 0; update < 40; ++update) {
        mapSet->refillTick();
    }
    // Forty ticks with holes queued take the countdown from 100 to 60.
    ASSERT_EQ(mapSet->refillCountdown, 60);
    // clearHoles drops the queue without refilling, so the dug cells stay empty through 300 more
    // ticks.
    mapSet->clearHoles();
    EXPECT_TRUE(mapSet->holes.empty());
    EXPECT_EQ(mapSet->refillCountdown, 100);
    EXPECT_EQ(mapSet->tileAt(4, 1), Empty);
    EXPECT_EQ(mapSet->tileAt(5, 1), Empty);
    for (int update = 0; update < 300; ++update) {
        mapSet->refillTick();
    }
    EXPECT_EQ(mapSet->tileAt(4, 1), Empty);
    EXPECT_EQ(mapSet->tileAt(5, 1), Empty);
}

// A map whose cell (0, 0) is PlayerStart and whose cell (1, 0) tells it apart.
MapCells numberedMap(int number) {
    // Index 1 * 32 + 0 is cell (1, 0); its value 7 + number lets a test tell which map was loaded
    // by reading that one tile.
    MapCells cells = mapFromRows({"P"});
    cells[1 * 32 + 0] = static_cast<int8_t>(7 + number);
    return cells;
}

// A seed under which the first three rand() % 3 are 2, 0, 1.
unsigned seedForRemainders201() {
    // The seed is searched for rather than fixed because rand() depends on the library's
    // generator; a result of 0 means none was found in the range, and the calling tests stop
    // there.
    for (unsigned seed = 1; seed < 100000; ++seed) {
        std::srand(seed);
        int a = std::rand() % 3;
        int b = std::rand() % 3;
        int c = std::rand() % 3;
        if (a == 2 && b == 0 && c == 1) {
            return seed;
        }
    }
    return 0;
}

TEST_F(MapSetTest, ShuffleOrderSwapsEveryPositionWithAny) {
    load({numberedMap(0), numberedMap(1), numberedMap(2)});
    unsigned seed = seedForRemainders201();
    ASSERT_NE(seed, 0u);
    std::srand(seed);
    // Recording the fourth value after the seed lets the test check that shuffleOrder made exactly
    // three calls.
    for (int i = 0; i < 3; ++i) {
        std::rand();
    }
    int fourth = std::rand();

    std::srand(seed);
    // Each position i is swapped with rand() % 3 starting from 0, 1, 2: i = 0 swaps with 2 giving
    // 2, 1, 0, then i = 1 swaps with 0 giving 1, 2, 0, then i = 2 swaps with 1 giving 1, 0, 2.
    mapSet->shuffleOrder();
    EXPECT_EQ(mapSet->order[0], 1);
    EXPECT_EQ(mapSet->order[1], 0);
    EXPECT_EQ(mapSet->order[2], 2);
    EXPECT_EQ(std::rand(), fourth) << "exactly one rand() per map";
}

TEST_F(MapSetTest, LoadLevelFollowsTheOrderOnlyInRandomMode) {
    load({numberedMap(0), numberedMap(1), numberedMap(2)});
    unsigned seed = seedForRemainders201();
    ASSERT_NE(seed, 0u);
    std::srand(seed);
    mapSet->shuffleOrder();
    // With the order 1, 0, 2, a second argument of 1 maps level 0 to map 1 and level 1 to map 0,
    // while 0 loads the level's own map.
    mapSet->loadLevel(0, 1);
    EXPECT_EQ(mapSet->tileAt(1, 0), 7 + 1);
    mapSet->loadLevel(0, 0);
    EXPECT_EQ(mapSet->tileAt(1, 0), 7 + 0);
    mapSet->loadLevel(1, 1);
    EXPECT_EQ(mapSet->tileAt(1, 0), 7 + 0);
    mapSet->loadLevel(2, 0);
    EXPECT_EQ(mapSet->tileAt(1, 0), 7 + 2);
}

TEST_F(MapSetTest, LastPlayerStartInReadingOrderWins) {
    std::vector<std::string> rows(11, std::string(32, '.'));
    // Of the starts at (20, 9) and (3, 10), the later one in row order wins although its x is
    // smaller, giving pixels (48, 160).
    rows[9][20] = 'P';
    rows[10][3] = 'P';
    play(rows);
    EXPECT_EQ(mapSet->startX, 48);
    EXPECT_EQ(mapSet->startY, 160);
}

TEST_F(MapSetTest, LoadLevelCollectsGoldAndSpawnsInReadingOrder) {
    play({
        "...E.......$....................",
        ".E..$...........................",
        "P.........E..............$.....$",
    });
    // Spawns are listed row by row as cells (3, 0), (1, 1) and (10, 2), each scaled by 16 to
    // pixels; the start at (0, 2) becomes (0, 32).
    EXPECT_EQ(mapSet->goldLeft, 4);
    ASSERT_EQ(mapSet->spawns.size(), 3u);
    const SpawnPoint expected[] = {{48, 0}, {16, 16}, {160, 32}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(mapSet->spawns[i].x, expected[i].x) << i;
        EXPECT_EQ(mapSet->spawns[i].y, expected[i].y) << i;
    }
    EXPECT_EQ(mapSet->startX, 0);
    EXPECT_EQ(mapSet->startY, 32);
}

TEST_F(MapSetTest, MapWithoutGoldLoadsWithNoneLeft) {
    play(brickFloor);
    EXPECT_EQ(mapSet->goldLeft, 0);
}

TEST_F(MapSetTest, LoadLevelResetsTheStateOfThePreviousRun) {
    play({"PE$", "###"});
    // Every piece of run state is disturbed first, with a queued and ticked hole, a scent mark and
    // a changed gold count, so that the reload has something to undo.
    mapSet->clearCell(1, 1);
    mapSet->queueHole(1, 1);
    mapSet->refillTick();
    mapSet->markScent(0, 0);
    mapSet->goldLeft = 0;
    mapSet->loadLevel(0, 0);
    EXPECT_TRUE(mapSet->holes.empty());
    EXPECT_EQ(mapSet->refillCountdown, 100);
    EXPECT_EQ(mapSet->spawns.size(), 1u);
    EXPECT_EQ(mapSet->goldLeft, 1);
    // The dug cell comes back as brick from the map data.
    EXPECT_EQ(mapSet->tileAt(1, 1), Brick);
    for (uint32_t value : mapSet->scent) {
        ASSERT_EQ(value, 0u);
    }
}

// Every cell is drawn, rows outer and columns inner, one rand() variant per non-empty tile.
TEST_F(MapSetTest, LoadLevelDrawsEveryCellInReadingOrder) {
    MapCells cells{};
    // Kinds i % 16 along the column-major index place every kind in a varied pattern, and cell 0
    // is overwritten so that the map has a player start.
    for (int i = 0; i < 1024; ++i) {
        cells[i] = static_cast<int8_t>(i % 16);
    }
    cells[0] = PlayerStart;
    load({cells});
    // Filling the layer first means empty cells pass only if they are drawn black.
    rectfill(levelLayer, 0, 0, 511, 511, 0x123456);
    std::srand(77);
    mapSet->loadLevel(0, 0);
    // Reseeding replays the same rand() sequence, so each expected variant is drawn from it in the
    // same row-outer order that loadLevel uses.
    std::srand(77);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            int kind = cells[x * 32 + y];
            ASSERT_EQ(mapSet->tileAt(x, y), kind);
            uint32_t expected = kind == 0 ? 0u : test_media::tileColour(kind, std::rand() % 4);
            ASSERT_EQ(cellPixel(x, y), expected) << x << ", " << y;
        }
    }
}

} // namespace
