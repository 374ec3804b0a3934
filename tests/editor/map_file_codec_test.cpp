/*
 * Checks the packing of map cells into the map file's bytes. Each byte holds two cells of
 * neighbouring columns: the even column in its high nibble and the odd column in its low one, at
 * offset map * 512 + (x / 2) * 32 + y, as the parameterised cases pin down. `CodecBuffers` owns a
 * cell array and a byte array of the codec's fixed sizes and runs `MapFileCodec::encode` and
 * `decode` between them through fixed-extent spans. Other tests check that fresh maps encode to
 * all zeros, that one byte decodes into two cells, and that every cell survives a round trip.
 */
#include "map_file_codec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

struct CodecBuffers {
    std::vector<std::int8_t> cells = std::vector<std::int8_t>(MapFileCodec::kCellCount, 0);
    std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(MapFileCodec::kFileSize, 0);

    std::span<std::int8_t, MapFileCodec::kCellCount> cellSpan() {
        return std::span<std::int8_t, MapFileCodec::kCellCount>(cells);
    }
    std::span<std::uint8_t, MapFileCodec::kFileSize> byteSpan() {
        return std::span<std::uint8_t, MapFileCodec::kFileSize>(bytes);
    }
    void encode() { MapFileCodec::encode(cellSpan(), byteSpan()); }
    void decode() { MapFileCodec::decode(byteSpan(), cellSpan()); }
};

// Index into the flat cell array: 1024 cells per map, 32 per column x, one per row y; for example,
// map 1, x 1, y 0 gives 1056.
std::size_t cellAt(int map, int x, int y) {
    return map * 1024 + x * 32 + y;
}

struct PlacedCell {
    int map, x, y, value;
};

struct EncodingCase {
    const char* name;
    std::vector<PlacedCell> cells;
    std::size_t offset;
    std::uint8_t byte;
};

void PrintTo(const EncodingCase& encodingCase, std::ostream* out) {
    *out << encodingCase.name;
}

class MapFileEncoding : public testing::TestWithParam<EncodingCase> {};

// Zeroing the expected byte and then requiring every byte to be zero proves the cells touched no
// other byte.
TEST_P(MapFileEncoding, PutsTheCellsIntoTheirByteAndNothingElse) {
    CodecBuffers buffers;
    for (const PlacedCell& cell : GetParam().cells) {
        buffers.cells[cellAt(cell.map, cell.x, cell.y)] = static_cast<std::int8_t>(cell.value);
    }
    buffers.encode();
    EXPECT_EQ(buffers.bytes[GetParam().offset], GetParam().byte);
    buffers.bytes[GetParam().offset] = 0;
    EXPECT_TRUE(std::all_of(buffers.bytes.begin(), buffers.bytes.end(),
                            [](std::uint8_t b) { return b == 0; }));
}

// Worked offsets: (0,2,1) and (0,3,1) share byte 1 * 32 + 1 = 33 as 0x4F; (255,31,31) lands at 255
// * 512 + 15 * 32 + 31 = 131071, the last byte, in the low nibble because x is odd.
INSTANTIATE_TEST_SUITE_P(
    Cases, MapFileEncoding,
    testing::Values(EncodingCase{"FirstCellOfFirstMap", {{0, 0, 0, 5}}, 0, 0x50},
                    EncodingCase{"LastCellOfLastMap", {{255, 31, 31, 4}}, 131071, 0x04},
                    EncodingCase{"PairInSecondRow", {{0, 2, 1, 4}, {0, 3, 1, 15}}, 33, 0x4F},
                    EncodingCase{"OddColumnOfSecondMap", {{1, 1, 0, 9}}, 512, 0x09},
                    EncodingCase{"LastRowOfFirstPair", {{0, 0, 31, 3}}, 31, 0x30}),
    [](const testing::TestParamInfo<EncodingCase>& info) { return info.param.name; });

TEST(MapFileCodec, FreshMapsEncodeToZeroBytesOfTheFullFileSize) {
    CodecBuffers buffers;
    // Prefilling with 0xAA shows that encode writes every byte rather than relying on a zeroed
    // buffer.
    std::fill(buffers.bytes.begin(), buffers.bytes.end(), 0xAA);
    buffers.encode();
    EXPECT_EQ(buffers.bytes.size(), 131072u);
    EXPECT_TRUE(std::all_of(buffers.bytes.begin(), buffers.bytes.end(),
                            [](std::uint8_t b) { return b == 0; }));
}

TEST(MapFileCodec, DecodesBothNibblesIntoTheirCells) {
    CodecBuffers buffers;
    buffers.bytes[33] = 0x4F;
    buffers.decode();
    EXPECT_EQ(buffers.cells[cellAt(0, 2, 1)], 4);
    EXPECT_EQ(buffers.cells[cellAt(0, 3, 1)], 15);
    EXPECT_EQ(std::count(buffers.cells.begin(), buffers.cells.end(), 0),
              static_cast<long>(MapFileCodec::kCellCount - 2));
}

TEST(MapFileCodec, EveryCellSurvivesARoundTrip) {
    CodecBuffers buffers;
    for (std::size_t i = 0; i < buffers.cells.size(); ++i) {
        // Values stay in 0..15, the range one nibble holds; adding i / 1024 shifts the pattern per
        // map, so a codec that mixed up maps would fail.
        buffers.cells[i] = static_cast<std::int8_t>((i * 7 + i / 1024) % 16);
    }
    std::vector<std::int8_t> original = buffers.cells;
    buffers.encode();
    // Filling with -1, which no nibble decodes to, shows that decode writes every cell.
    std::fill(buffers.cells.begin(), buffers.cells.end(), -1);
    buffers.decode();
    EXPECT_EQ(buffers.cells, original);
}

} // namespace
