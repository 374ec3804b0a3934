/*
 * Builds a MapSet from a scratch maps.bin holding one map and checks that tileAt reports Brick for
 * cells just outside each edge of the 32 by 32 grid, while cells inside keep their map contents.
 */
#include "map_set.h"
#include "media.h"
#include "test_maps.h"
#include "test_media.h"
#include "tile_kind.h"

#include <gtest/gtest.h>

#include <memory>

using test_maps::MapCells;
using test_maps::mapFromRows;
using test_maps::ScratchDir;

namespace {

// A level set read from a scratch "maps.bin" holding the given maps.
class MapSetTest : public ::testing::Test {
protected:
    void load(const std::vector<MapCells>& maps) {
        scratch.writeMaps(maps);
        mapSet = std::make_unique<MapSet>();
    }

    ScratchDir scratch;
    std::unique_ptr<MapSet> mapSet;
};

MapCells startOnly() {
    return mapFromRows({"P"});
}

TEST_F(MapSetTest, TileAtOutsideTheGridIsBrick) {
    MapCells cells = startOnly();
    // Index 31 * 32 + 31 is cell (31, 31), the corner opposite the player start.
    cells[31 * 32 + 31] = Gold;
    load({cells});
    mapSet->loadLevel(0, 0);
    const struct { int x, y; } outside[] = {{-1, 0}, {32, 5}, {0, -1}, {3, 32}};
    for (const auto& cell : outside) {
        EXPECT_EQ(mapSet->tileAt(cell.x, cell.y), Brick) << cell.x << ", " << cell.y;
    }
    EXPECT_EQ(mapSet->tileAt(31, 31), Gold);
    EXPECT_EQ(mapSet->tileAt(0, 0), PlayerStart);
}

} // namespace
