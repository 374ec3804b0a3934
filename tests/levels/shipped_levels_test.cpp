#include "enemy_ways.h"
#include "level_pack.h"
#include "map_file.h"
#include "map_set.h"
#include "test_maps.h"
#include "tile_kind.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using test_maps::mapFromRows;
using test_maps::ScratchDir;

namespace {

const std::string levelsDir = KRAMBOLT_LEVELS_DIR;

std::vector<std::string> lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> result;
    for (std::string line; std::getline(in, line);) {
        result.push_back(line);
    }
    return result;
}

std::vector<std::string> shippedLevelNames() {
    std::vector<std::string> names;
    for (const std::string& line : lines(levelsDir + "/order.txt")) {
        if (!line.empty() && line[0] != ';') {
            names.push_back(line);
        }
    }
    return names;
}

// The grid rows of a level text, read here independently of the packer.
std::vector<std::string> gridRows(const std::string& name) {
    std::vector<std::string> rows;
    for (const std::string& line : lines(levelsDir + "/" + name)) {
        if (!(rows.empty() && (line.empty() || line[0] == ';'))) {
            rows.push_back(line);
        }
    }
    while (!rows.empty() && rows.back().empty()) {
        rows.pop_back();
    }
    return rows;
}

std::vector<uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>());
}

TEST(ShippedLevelsTest, EveryLevelIsAFullGridWithAStart) {
    std::vector<std::string> names = shippedLevelNames();
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        std::vector<std::string> rows = gridRows(name);
        ASSERT_EQ(rows.size(), 32u) << name;
        test_maps::MapCells cells = mapFromRows(rows);
        int starts = 0;
        for (int8_t cell : cells) {
            starts += cell == PlayerStart;
        }
        EXPECT_EQ(starts, 1) << name;
    }
}

std::string listed(const std::vector<int>& columns) {
    std::string text;
    for (int column : columns) {
        text += " " + std::to_string(column);
    }
    return text;
}

// A crushed enemy comes back in row 0, in a random column 0..30: none of them may hold it in a
// brick or send it where it can never get back into play.
TEST(ShippedLevelsTest, CrushedEnemiesComeBackIntoPlay) {
    std::vector<std::string> names = shippedLevelNames();
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        std::vector<int> stuck = EnemyWays(mapFromRows(gridRows(name))).stuckComebackColumns();
        EXPECT_TRUE(stuck.empty()) << name << ": enemies coming back in row 0, column"
                                   << listed(stuck) << " stay out of play";
    }
}

struct ComebackCase {
    const char* name;
    std::string topRow;
    std::string secondRow;
    std::vector<int> stuck;
};

void PrintTo(const ComebackCase& c, std::ostream* out) {
    *out << c.name;
}

class EnemyWaysTest : public ::testing::TestWithParam<ComebackCase> {};

// Two rows over a full floor, the outer walls in columns 0 and 31; the hall beside the notch
// holds an enemy start.
TEST_P(EnemyWaysTest, FindsTheComebackColumnsOutOfPlay) {
    const ComebackCase& c = GetParam();
    std::vector<std::string> rows = {c.topRow, c.secondRow, std::string(32, '#')};
    EXPECT_EQ(EnemyWays(mapFromRows(rows)).stuckComebackColumns(), c.stuck);
}

const std::string openTop = std::string(31, '.') + "#";
const std::string hall = "#P" + std::string(29, '.') + "#";
const std::string notch = "#P....#.#....E" + std::string(17, '.') + "#";
const std::string notchWithLadder = "#P....#H#....E" + std::string(17, '.') + "#";

INSTANTIATE_TEST_SUITE_P(
    Maps, EnemyWaysTest,
    ::testing::Values(ComebackCase{"OpenTopRow", openTop, hall, {}},
                      ComebackCase{"BrickInTheWallTop", "#" + openTop.substr(1), hall, {0}},
                      // Next to the notch the enemy can still walk into it.
                      ComebackCase{"NotchItCannotLeave", openTop, notch, {6, 7, 8}},
                      ComebackCase{"NotchWithALadderOut", openTop, notchWithLadder, {}}),
    [](const ::testing::TestParamInfo<ComebackCase>& info) { return info.param.name; });

// Packing the text levels and decoding them with the game's reader gives the cells of the texts.
TEST(ShippedLevelsTest, PackedFileDecodesToTheTextCells) {
    std::vector<std::string> names = shippedLevelNames();
    LevelPack pack = packLevels(levelsDir + "/order.txt");
    ASSERT_TRUE(pack.ok) << pack.error;
    ASSERT_EQ(pack.bytes.size(), MAP_FILE_BYTES);
    auto maps = std::make_unique<int8_t[][MAP_CELLS]>(MAP_RECORDS_MAX);
    ASSERT_EQ(decodeMapFile(pack.bytes.data(), pack.bytes.size(), maps.get()),
              static_cast<int>(names.size()));
    for (size_t m = 0; m < names.size(); ++m) {
        test_maps::MapCells expected = mapFromRows(gridRows(names[m]));
        for (int i = 0; i < MAP_CELLS; ++i) {
            ASSERT_EQ(maps[m][i], expected[i]) << names[m] << " cell " << i / 32 << ", " << i % 32;
        }
    }
}

// The file the build ships is the packed levels, and the game's level set takes exactly them.
TEST(ShippedLevelsTest, GameReadsTheBuiltMapFile) {
    std::vector<uint8_t> built = readBytes(std::string(KRAMBOLT_DATA_DIR) + "/maps.bin");
    ASSERT_EQ(built.size(), 131072u);
    LevelPack pack = packLevels(levelsDir + "/order.txt");
    ASSERT_TRUE(pack.ok) << pack.error;
    EXPECT_TRUE(built == pack.bytes) << "maps.bin is out of date with levels/";

    ScratchDir scratch;
    scratch.writeMapFile(built);
    auto mapSet = std::make_unique<MapSet>();
    EXPECT_EQ(mapSet->mapCount, shippedLevelNames().size());
}

} // namespace
