#include "level_pack.h"
#include "level_text.h"
#include "map_file.h"
#include "test_maps.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using test_maps::ScratchDir;

namespace {

// The player start is at column 4 of row 30. With a '#' fill, the row below it is brick.
std::string validLevel(char fill = '.') {
    std::string text = "; a title\n";
    for (int y = 0; y < 32; ++y) {
        std::string row(32, fill);
        if (y == 30) {
            row[4] = 'P';
        }
        text += row + "\n";
    }
    return text;
}

// For `validLevel` text this gives 33 strings: the title line and then the 32 grid rows, with no
// trailing empty string.
std::vector<std::string> rowsOf(const std::string& text) {
    std::vector<std::string> rows;
    size_t begin = 0;
    while (begin < text.size()) {
        size_t end = text.find('\n', begin);
        rows.push_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
    return rows;
}

std::string joined(const std::vector<std::string>& rows) {
    std::string text;
    for (const std::string& row : rows) {
        text += row + "\n";
    }
    return text;
}

void writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

struct BadLevel {
    const char* name;
    std::function<std::string()> text;
    const char* error; // expected after "<file>:"
};

const BadLevel badLevels[] = {
    {"ShortRow",
     [] {
         auto rows = rowsOf(validLevel());
         rows[5].pop_back();
         return joined(rows);
     },
     "6: row of 31 cells, not 32"},
    {"LongRow",
     [] {
         auto rows = rowsOf(validLevel());
         rows[12] += ".";
         return joined(rows);
     },
     "13: row of 33 cells, not 32"},
    {"ThirtyOneRows",
     [] {
         auto rows = rowsOf(validLevel());
         rows.erase(rows.begin() + 1);
         return joined(rows);
     },
     "32: 31 rows, not 32"},
    {"ThirtyThreeRows", [] { return validLevel() + std::string(32, '.') + "\n"; },
     "34: more than 32 rows"},
    {"EmptyLineInTheGrid",
     [] {
         auto rows = rowsOf(validLevel());
         // An empty line inside the grid counts as a row of 0 cells. The parse test below shows
         // that blank lines before and after the grid are accepted.
         rows.insert(rows.begin() + 3, "");
         return joined(rows);
     },
     "4: row of 0 cells, not 32"},
    {"UnknownCharacter",
     [] {
         auto rows = rowsOf(validLevel());
         rows[20][7] = 'x';
         return joined(rows);
     },
     "21: unknown cell character 'x' in column 8"},
    {"LetterPastHex",
     [] {
         auto rows = rowsOf(validLevel());
         rows[2][0] = 'g';
         return joined(rows);
     },
     "3: unknown cell character 'g' in column 1"},
    {"NoPlayerStart",
     [] {
         auto rows = rowsOf(validLevel());
         rows[31][4] = '$';
         return joined(rows);
     },
     "33: no player start 'P'"},
    {"EmptyFile", [] { return std::string(); }, "1: 0 rows, not 32"},
};

// This prints the case's name, so gtest does not dump the struct's bytes.
void PrintTo(const BadLevel& level, std::ostream* out) {
    *out << level.name;
}

class BadLevelTest : public ::testing::TestWithParam<BadLevel> {};

TEST_P(BadLevelTest, PackerRefusesNamingFileAndLine) {
    ScratchDir scratch;
    writeText(scratch.path() + "/01-good.txt", validLevel());
    // The good level comes first in the order, so the expected error shows that the packer names
    // the failing file, not the first one.
    writeText(scratch.path() + "/02-bad.txt", GetParam().text());
    writeText(scratch.path() + "/order.txt", "01-good.txt\n02-bad.txt\n");
    LevelPack pack = packLevels(scratch.path() + "/order.txt");
    EXPECT_FALSE(pack.ok);
    EXPECT_EQ(pack.error, scratch.path() + "/02-bad.txt:" + GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(Levels, BadLevelTest, ::testing::ValuesIn(badLevels),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LevelTextTest, EveryCharacterNamesItsCell) {
    // Column x holds kind x % 16. The second half repeats the first with lowercase a..f, and 'E'
    // appears only uppercase because it stays EnemyStart while 14 is 'e'.
    const std::string characters = ".#H-$PE789ABCDeF";
    std::string row = characters + ".#H-$PE789abcdef";
    std::string text;
    for (int y = 0; y < 32; ++y) {
        text += row + "\r\n";
    }
    // A leading blank line and comment, CRLF endings, and trailing blank lines all have to be
    // accepted.
    LevelText level = parseLevelText("all.txt", "\n;comment\n" + text + "\n\n");
    ASSERT_TRUE(level.ok) << level.error;
    for (int x = 0; x < 32; ++x) {
        for (int y = 0; y < 32; ++y) {
            ASSERT_EQ(level.cells[x * 32 + y], x % 16) << x << ", " << y;
        }
    }
}

TEST(LevelPackTest, RecordsAfterTheLastLevelAreEmpty) {
    ScratchDir scratch;
    writeText(scratch.path() + "/a.txt", validLevel('#'));
    writeText(scratch.path() + "/order.txt", "; two levels\na.txt\n\na.txt\n");
    LevelPack pack = packLevels(scratch.path() + "/order.txt");
    ASSERT_TRUE(pack.ok) << pack.error;
    EXPECT_EQ(pack.levelCount, 2);
    // The file always has 256 records of 512 bytes (131072 bytes), whatever the level count.
    ASSERT_EQ(pack.bytes.size(), 131072u);
    // Two brick cells (kind 1) in a column pair give 0x11. Byte 0 is columns 0 and 1 of row 0, and
    // byte 512 + 511 is pair 15, row 31 of the second record.
    EXPECT_EQ(pack.bytes[0], 0x11);
    EXPECT_EQ(pack.bytes[512 + 511], 0x11);
    // Every byte of records 3..256 must be zero.
    for (size_t i = 2 * 512; i < pack.bytes.size(); ++i) {
        ASSERT_EQ(pack.bytes[i], 0) << "byte " << i;
    }
    auto maps = std::make_unique<int8_t[][MAP_CELLS]>(MAP_RECORDS_MAX);
    EXPECT_EQ(decodeMapFile(pack.bytes.data(), pack.bytes.size(), maps.get()), 2);
    // Record 1 is the second copy of a.txt, which has its 'P' (kind 5) at (4, 30) and brick at (5,
    // 30).
    EXPECT_EQ(maps[1][4 * 32 + 30], 5);
    EXPECT_EQ(maps[1][5 * 32 + 30], 1);
}

TEST(LevelPackTest, TakesAtMost255Levels) {
    ScratchDir scratch;
    writeText(scratch.path() + "/a.txt", validLevel());
    std::string order;
    for (int i = 0; i < 255; ++i) {
        order += "a.txt\n";
    }
    writeText(scratch.path() + "/order.txt", order);
    LevelPack full = packLevels(scratch.path() + "/order.txt");
    ASSERT_TRUE(full.ok) << full.error;
    auto maps = std::make_unique<int8_t[][MAP_CELLS]>(MAP_RECORDS_MAX);
    EXPECT_EQ(decodeMapFile(full.bytes.data(), full.bytes.size(), maps.get()), 255);

    // A 256th name is refused, and the error carries that name's line, 256.
    writeText(scratch.path() + "/order.txt", order + "a.txt\n");
    LevelPack over = packLevels(scratch.path() + "/order.txt");
    EXPECT_FALSE(over.ok);
    EXPECT_EQ(over.error, scratch.path() + "/order.txt:256: more than 255 levels");
}

TEST(LevelPackTest, RefusesMissingLevelAndEmptyOrder) {
    ScratchDir scratch;
    writeText(scratch.path() + "/order.txt", "; nothing yet\n\n");
    LevelPack empty = packLevels(scratch.path() + "/order.txt");
    EXPECT_FALSE(empty.ok);
    // An order file with only comments and blank lines is reported without a line number.
    EXPECT_EQ(empty.error, scratch.path() + "/order.txt: names no level");

    writeText(scratch.path() + "/order.txt", "gone.txt\n");
    LevelPack missing = packLevels(scratch.path() + "/order.txt");
    EXPECT_FALSE(missing.ok);
    // Level names resolve against the order file's directory, so "gone.txt" is reported as a full
    // path in the scratch directory.
    EXPECT_EQ(missing.error, scratch.path() + "/order.txt:1: level file " + scratch.path() +
                                 "/gone.txt cannot be read");

    LevelPack noOrder = packLevels(scratch.path() + "/absent.txt");
    EXPECT_FALSE(noOrder.ok);
    EXPECT_EQ(noOrder.error, scratch.path() + "/absent.txt: cannot be read");
}

int runPacker(const std::string& order, const std::string& output, const std::string& errors) {
    // Every path is single-quoted for the shell, and stderr goes to the errors file so the test
    // can read the message.
    std::string command = std::string("'") + PACK_LEVELS_PROGRAM + "' '" + order + "' '" + output +
                          "' 2>'" + errors + "'";
    int status = std::system(command.c_str());
    // A run that did not exit normally, such as one killed by a signal, returns -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // This reads every byte, newlines included. A missing file gives an empty string.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(PackLevelsProgramTest, WritesTheWholeFileOrNothing) {
    ScratchDir scratch;
    const std::string dir = scratch.path();
    writeText(dir + "/a.txt", validLevel());
    writeText(dir + "/order.txt", "a.txt\n");
    ASSERT_EQ(runPacker(dir + "/order.txt", dir + "/maps.bin", dir + "/errors"), 0);
    EXPECT_EQ(std::filesystem::file_size(dir + "/maps.bin"), 131072u);
    EXPECT_EQ(readText(dir + "/errors"), "");

    // A one-row level makes the second run fail. The maps.bin from the first run must survive at
    // full size, with no maps.bin.tmp left behind.
    writeText(dir + "/a.txt", std::string(32, '.') + "\n");
    EXPECT_EQ(runPacker(dir + "/order.txt", dir + "/maps.bin", dir + "/errors"), 1);
    EXPECT_EQ(readText(dir + "/errors"), "pack_levels: " + dir + "/a.txt:1: 1 rows, not 32\n");
    EXPECT_EQ(std::filesystem::file_size(dir + "/maps.bin"), 131072u) << "old file kept";
    EXPECT_FALSE(std::filesystem::exists(dir + "/maps.bin.tmp"));

    writeText(dir + "/a.txt", validLevel());
    // Output into a directory that does not exist must fail with exit status 1 and a "cannot be
    // created" message.
    EXPECT_EQ(runPacker(dir + "/order.txt", dir + "/missing-dir/maps.bin", dir + "/errors"), 1);
    EXPECT_NE(readText(dir + "/errors").find("cannot be created"), std::string::npos);
}

} // namespace
