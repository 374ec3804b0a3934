/*
 * Checks the editor's pure helpers: cell indexing and pixel-to-cell lookup, which mouse flags
 * paint and with which value, the sixteen-colour tile table, and the status and caption texts.
 * None of them needs a window.
 */
#include "editor_texts.h"
#include "map_cells.h"
#include "tile_colors.h"

#include <gtest/gtest.h>

TEST(MapCells, IndexIsMapThenColumnThenRow) {
    EXPECT_EQ(cellIndex(0, 0, 0), 0);
    EXPECT_EQ(cellIndex(0, 0, 1), 1);
    // One column step is 32 cells, one map step 32 * 32 = 1024.
    EXPECT_EQ(cellIndex(0, 1, 0), 32);
    EXPECT_EQ(cellIndex(1, 0, 0), 1024);
    // 255 * 1024 + 31 * 32 + 31 = 262143, the last of 256 maps.
    EXPECT_EQ(cellIndex(255, 31, 31), kCellCount - 1);
}

TEST(MapCells, PixelsMapToCellsOfEightAndOutsideToNone) {
    // Cells are eight pixels square: 27 / 8 = 3 and 60 / 8 = 7.
    EXPECT_EQ(cellAtPixel(27, 60), (CellPosition{3, 7}));
    EXPECT_EQ(cellAtPixel(255, 255), (CellPosition{31, 31}));
    // Pixel 7 is the last of column 0 and pixel 8 the first of row 1.
    EXPECT_EQ(cellAtPixel(7, 8), (CellPosition{0, 1}));
    EXPECT_EQ(cellAtPixel(0, 0), (CellPosition{0, 0}));
    // Negative coordinates and those of 256 or more give an empty position.
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {256, 0}, {0, 256}, {-7, -7}, {300, 10}})
        EXPECT_FALSE(cellAtPixel(x, y)) << x << "," << y;
}

TEST(MapCells, FlagsDecideWhatAMovementPaints) {
    struct Case {
        unsigned flags;
        bool paints;
        int value;
    };
    const std::int8_t tile = 9;
    // Only the right button alone paints 0; any further bit with it paints the tile.
    const Case cases[] = {
        {0x0000, false, 9}, // nothing held
        {0x0001, true, 9},  // left
        {0x0010, true, 9},  // middle
        {0x0002, true, 0},  // right alone erases
        {0x0006, true, 9},  // right with Shift
        {0x000A, true, 9},  // right with Ctrl
        {0x0003, true, 9},  // right with left
        {0x0004, true, 9},  // Shift alone
        {0x0008, true, 9},  // Ctrl alone
        {0x0020, true, 9},  // first extra button
        {0x0040, true, 9},  // second extra button
    };
    for (const Case& c : cases) {
        EXPECT_EQ(movementPaints(c.flags), c.paints) << std::hex << c.flags;
        if (c.paints) {
            EXPECT_EQ(paintedValue(c.flags, tile), c.value) << std::hex << c.flags;
        }
    }
}

TEST(TileColors, SixteenEntriesAndBlackForTheRest) {
    const TileColorTable colors = makeTileColors();
    EXPECT_EQ(colors.size(), 16u);
    EXPECT_EQ(tileColor(colors, 0), 0x000000u);
    EXPECT_EQ(tileColor(colors, 1), 0x00AAFFu);
    EXPECT_EQ(tileColor(colors, 2), 0xFFAA00u);
    EXPECT_EQ(tileColor(colors, 5), 0x00FF00u);
    EXPECT_EQ(tileColor(colors, 9), 0xFFEEFFu);
    EXPECT_EQ(tileColor(colors, 15), 0x005500u);
    // Values past 15 and all negative ones fall back to black.
    for (int value : {16, 100, 127, -1, -128})
        EXPECT_EQ(tileColor(colors, std::int8_t(value)), 0x000000u) << value;
}

TEST(EditorTexts, StatusAndCaption) {
    EXPECT_EQ(cellStatusText(1, 3, 7, 0), L"Level 1 - Tile(3,7):0");
    EXPECT_EQ(cellStatusText(256, 31, 31, -3), L"Level 256 - Tile(31,31):-3");
    // Without a cell, dashes stand for position and value.
    EXPECT_EQ(mapStatusText(1), L"Level 1 - Tile(-,-):-");
    EXPECT_EQ(captionText(false, L"untitled.bin"), L"Plinder - untitled.bin");
    EXPECT_EQ(captionText(true, L"untitled.bin"), L"Plinder - [modified]untitled.bin");
    EXPECT_EQ(captionText(true, L"/tmp/a b.bin"), L"Plinder - [modified]/tmp/a b.bin");
}
