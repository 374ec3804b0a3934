/*
 * Tests how "maps.bin" is read, at three levels: decodeMapFile on raw bytes, decodeMapRecord on
 * one record, and a MapSet built in a scratch directory. Each parameter case builds file bytes
 * with encodeMaps and is checked twice. The decoder must give the case's map count. A MapSet must
 * then hold that many maps in file order, or end the process with "Invalid map file." when the
 * count is 0. Further tests pin the nibble layout of a record, check that a reader takes nothing
 * from a pipe after the record that ends the list, and check that random bytes always give a count
 * describing a valid list.
 */
#include "map_file.h"
#include "map_set.h"
#include "test_maps.h"
#include "tile_kind.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <future>
#include <memory>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using test_maps::encodeMaps;
using test_maps::MapCells;
using test_maps::mapFromRows;
using test_maps::ScratchDir;

namespace {

// A map with its start at (0, 0) and a marker of its number in cell (1, 0).
MapCells mapWithStart(int number) {
    MapCells cells = mapFromRows({"P"});
    // Cells are indexed x * 32 + y, so this is cell (1, 0); number % 16 keeps the marker within a
    // nibble, so map 17 is marked 1.
    cells[1 * 32 + 0] = static_cast<int8_t>(number % 16);
    return cells;
}

std::vector<uint8_t> recordsWithStart(int count) {
    std::vector<MapCells> maps;
    for (int m = 0; m < count; ++m) {
        maps.push_back(mapWithStart(m));
    }
    return encodeMaps(maps);
}

std::vector<uint8_t> editorFile(int mapsWithStart) {
    std::vector<uint8_t> bytes = recordsWithStart(mapsWithStart);
    // Pads with zero records up to MAP_FILE_BYTES; a zero record holds no start, so the first
    // padding record ends the list.
    bytes.resize(MAP_FILE_BYTES, 0);
    return bytes;
}

// allegro_message without a display driver prints to stdout; the check of a death test reads
// stderr, so the child sends both to the same place.
void constructLevelSetWithMessages() {
    std::fflush(stdout);
    dup2(STDERR_FILENO, STDOUT_FILENO);
    MapSet mapSet;
}

struct ReaderCase {
    const char* name;
    std::function<std::vector<uint8_t>()> file;
    int mapCount; // 0: refused with "Invalid map file."
};

// A list has no room for 256 maps: 256 or more records with a start leave no record to end the
// list and are refused, while 255 followed by a zero record give 255.
const ReaderCase readerCases[] = {
    {"OneRecordWithStart", [] { return recordsWithStart(1); }, 1},
    {"EmptyFile", [] { return std::vector<uint8_t>{}; }, 0},
    {"FirstRecordWithoutStart",
     [] {
         // MapCells{} is all zero and holds no start, so the list ends at record 0 and the file is
         // refused even though record 1 is a map.
         return encodeMaps({MapCells{}, mapWithStart(1)});
     },
     0},
    {"FirstRecordShort", [] { return std::vector<uint8_t>(511, 0x55); }, 0},
    {"AllRecordsWithStart", [] { return editorFile(256); }, 0},
    {"MoreThan256RecordsWithStart", [] { return recordsWithStart(300); }, 0},
    {"MaxMapsThenEmptyRecord", [] { return editorFile(255); }, 255},
    {"ThirdRecordWithoutStartEndsTheList",
     [] {
         std::vector<uint8_t> bytes = editorFile(256);
         // Fills record 2, bytes 1024 to 1535, with 0x11, a record without a start, so only maps 0
         // and 1 form the list.
         std::fill(bytes.begin() + 2 * 512, bytes.begin() + 3 * 512, 0x11);
         return bytes;
     },
     2},
    {"FileEndsInsideThirdRecord",
     [] {
         std::vector<uint8_t> bytes = recordsWithStart(3);
         // 2 * 512 + 511 = 1535 bytes: records 0 and 1 are whole and record 2 is one byte short,
         // so it counts as no map and the count is 2.
         bytes.resize(2 * 512 + 511);
         return bytes;
     },
     2},
    {"FileEndsRightAfterSecondRecord", [] { return recordsWithStart(2); }, 2},
};

void PrintTo(const ReaderCase& file, std::ostream* out) {
    *out << file.name;
}

class MapReaderTest : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(MapReaderTest, DecodesTheListOfMaps) {
    std::vector<uint8_t> bytes = GetParam().file();
    auto maps = std::make_unique<int8_t[][MAP_CELLS]>(MAP_RECORDS_MAX);
    EXPECT_EQ(decodeMapFile(bytes.data(), bytes.size(), maps.get()), GetParam().mapCount);
}

TEST_P(MapReaderTest, LevelSetReadsOrRefusesTheFile) {
    ScratchDir scratch;
    scratch.writeMapFile(GetParam().file());
    // A refused file must run in a death test, because MapSet's constructor ends the process.
    if (GetParam().mapCount == 0) {
        EXPECT_EXIT(constructLevelSetWithMessages(), ::testing::ExitedWithCode(1),
                    "^Invalid map file\\.$");
        return;
    }
    auto mapSet = std::make_unique<MapSet>();
    ASSERT_EQ(mapSet->mapCount, GetParam().mapCount);
    for (int m = 0; m < mapSet->mapCount; ++m) {
        // Cell 0 is (0, 0), where mapWithStart puts the start; cell (1, 0) holds m % 16, which
        // proves that the maps keep their file order.
        ASSERT_EQ(mapSet->maps[m][0], PlayerStart) << "map " << m;
        ASSERT_EQ(mapSet->maps[m][1 * 32 + 0], m % 16) << "map " << m;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, MapReaderTest, ::testing::ValuesIn(readerCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MapReaderMissingTest, MissingFileEndsTheGame) {
    ScratchDir scratch;
    EXPECT_EXIT(constructLevelSetWithMessages(), ::testing::ExitedWithCode(1),
                "^maps\\.bin not found!$");
}

TEST(MapRecordTest, StartInTheLastByteIsCell31x31) {
    uint8_t record[MAP_RECORD_BYTES] = {};
    // Byte offset is (x / 2) * 32 + y, so 511 = 15 * 32 + 31 covers columns 30 and 31 of row 31;
    // 0x05 sits in the low nibble, the odd column, so only (31, 31) is set.
    record[511] = 0x05;
    int8_t cells[MAP_CELLS];
    EXPECT_TRUE(decodeMapRecord(record, cells));
    for (int i = 0; i < MAP_CELLS; ++i) {
        ASSERT_EQ(cells[i], i == 31 * 32 + 31 ? PlayerStart : Empty) << i;
    }
}

TEST(MapRecordTest, HighNibbleIsTheEvenColumn) {
    uint8_t record[MAP_RECORD_BYTES] = {};
    // Byte 0 is columns 0 and 1 of row 0, and its high nibble 5 goes to column 0. Byte 33 = 1 * 32
    // + 1 is columns 2 and 3 of row 1, so 0x4F gives 4 to (2, 1) and 15 to (3, 1).
    record[0] = 0x50;
    record[33] = 0x4F;
    int8_t cells[MAP_CELLS];
    EXPECT_TRUE(decodeMapRecord(record, cells));
    EXPECT_EQ(cells[0 * 32 + 0], PlayerStart);
    EXPECT_EQ(cells[1 * 32 + 0], Empty);
    EXPECT_EQ(cells[2 * 32 + 1], Gold);
    EXPECT_EQ(cells[3 * 32 + 1], 15);
}

TEST(MapRecordTest, StartInLowNibbleCounts) {
    uint8_t record[MAP_RECORD_BYTES] = {};
    // 200 = 6 * 32 + 8 is columns 12 and 13 of row 8: the high nibble 3 goes to column 12 and the
    // low nibble 5, a start, to column 13.
    record[200] = 0x35;
    int8_t cells[MAP_CELLS];
    EXPECT_TRUE(decodeMapRecord(record, cells));
    EXPECT_EQ(cells[(2 * 6 + 1) * 32 + 8], PlayerStart);
    EXPECT_EQ(cells[(2 * 6) * 32 + 8], Rope);
}

TEST(MapRecordTest, ReaderKeepsTheCellsOfTheFile) {
    ScratchDir scratch;
    std::vector<uint8_t> bytes(512, 0);
    // These are the same bytes as in the record tests, now read through MapSet, so the file reader
    // keeps the decoder's layout.
    bytes[511] = 0x05;
    bytes[33] = 0x4F;
    scratch.writeMapFile(bytes);
    MapSet mapSet;
    ASSERT_EQ(mapSet.mapCount, 1);
    EXPECT_EQ(mapSet.maps[0][31 * 32 + 31], PlayerStart);
    EXPECT_EQ(mapSet.maps[0][2 * 32 + 1], Gold);
    EXPECT_EQ(mapSet.maps[0][3 * 32 + 1], 15);
}

// "maps.bin" as a pipe that stays open: two maps, the record that ends the list, then one more
// record. A reader that asks for more than the list needs either waits for data that never comes
// or takes the last record out of the pipe.
TEST(MapReaderPipeTest, ReadsNothingAfterTheRecordThatEndsTheList) {
    ScratchDir scratch;
    ASSERT_EQ(mkfifo("maps.bin", 0600), 0);
    // Both ends in one descriptor: the reader's open does not wait, and the pipe never ends.
    int pipe = open("maps.bin", O_RDWR | O_NONBLOCK);
    ASSERT_GE(pipe, 0);
    // Two maps, then an all-zero record that ends the list; the fourth record is a map that a
    // correct reader leaves in the pipe.
    std::vector<uint8_t> bytes = encodeMaps({mapWithStart(0), mapWithStart(1), MapCells{}});
    std::vector<uint8_t> after = recordsWithStart(1);
    bytes.insert(bytes.end(), after.begin(), after.end());
    ASSERT_EQ(write(pipe, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));

    // MapSet is built on another thread so that a reader stuck waiting on the pipe can be timed
    // out instead of hanging the test.
    auto reading = std::async(std::launch::async, [] { return std::make_unique<MapSet>(); });
    if (reading.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        close(pipe); // ends the pipe, so that the reader returns and the test can end
        reading.wait();
        FAIL() << "the reader waited for bytes after the record that ends the list";
    }
    EXPECT_EQ(reading.get()->mapCount, 2);
    std::vector<uint8_t> left(bytes.size());
    // The descriptor is non-blocking, so this read returns at once with whatever is left; a reader
    // that took exactly three records leaves the 512 bytes of after.
    ssize_t leftSize = read(pipe, left.data(), left.size());
    close(pipe);
    EXPECT_EQ(leftSize, static_cast<ssize_t>(after.size())) << "errno " << errno;
}

// Random files of every size around the record limits: the count always describes a valid list.
TEST(MapFileFuzzTest, RandomBytesGiveAConsistentList) {
    // A fixed seed makes every run see the same files.
    std::mt19937 random(20261215);
    auto maps = std::make_unique<int8_t[][MAP_CELLS]>(MAP_RECORDS_MAX);
    for (int round = 0; round < 300; ++round) {
        // Sizes run from 0 to MAP_FILE_BYTES + 2047, so files shorter than, equal to and longer
        // than the full size all occur.
        size_t size = random() % (MAP_FILE_BYTES + 2048);
        std::vector<uint8_t> bytes(size);
        // Even rounds use bytes of 0x12 with a 0x05 about once in 64 bytes, so records with and
        // without a start both occur; odd rounds use fully random bytes.
        bool sparseStarts = round % 2 == 0;
        for (uint8_t& byte : bytes) {
            byte =
                static_cast<uint8_t>(sparseStarts ? (random() % 64 == 0 ? 0x05 : 0x12) : random());
        }
        int count = decodeMapFile(bytes.data(), bytes.size(), maps.get());
        ASSERT_GE(count, 0);
        ASSERT_LE(count, 255);
        int8_t cells[MAP_CELLS];
        for (int m = 0; m < count; ++m) {
            ASSERT_TRUE(decodeMapRecord(bytes.data() + m * 512, cells));
        }
        size_t end = static_cast<size_t>(count) * 512 + 512;
        // Count 0 is skipped because it may be a refusal of 256 maps, not a first record without a
        // start; a record after the list that is not whole needs no check, since it cannot be a
        // map.
        if (count > 0 && end <= size) {
            ASSERT_FALSE(decodeMapRecord(bytes.data() + count * 512, cells));
        }
    }
}

} // namespace
