// The game's reading of "maps.bin": any bytes give either a list of 1..255 maps that the file
// holds whole, each with a player start, ended by a record that is no map, or a refusal.
#include "fuzz_check.h"
#include "map_file.h"
#include "tile_kind.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

constexpr int8_t untouched = -1;

size_t recordOffset(int m) {
    return static_cast<size_t>(m) * MAP_RECORD_BYTES;
}

bool recordIsWhole(size_t size, int m) {
    return recordOffset(m) + MAP_RECORD_BYTES <= size;
}

// Cell (x, y) of record m as the file layout places it.
int fileCell(const uint8_t* bytes, int m, int x, int y) {
    uint8_t byte = bytes[recordOffset(m) + static_cast<size_t>(x / 2) * 32 + y];
    return x % 2 == 0 ? byte >> 4 : byte & 0x0F;
}

bool recordIsMap(const uint8_t* bytes, size_t size, int m) {
    if (!recordIsWhole(size, m)) {
        return false;
    }
    for (int x = 0; x < 32; ++x) {
        for (int y = 0; y < 32; ++y) {
            if (fileCell(bytes, m, x, y) == PlayerStart) {
                return true;
            }
        }
    }
    return false;
}

// The index of the first record that is no map, or 256 when the first 256 all are.
int listEnd(const uint8_t* bytes, size_t size) {
    int m = 0;
    while (m < MAP_RECORDS_MAX && recordIsMap(bytes, size, m)) {
        ++m;
    }
    return m;
}

void checkCellsOfTheFile(const uint8_t* bytes, int m, const int8_t* cells) {
    for (int x = 0; x < 32; ++x) {
        for (int y = 0; y < 32; ++y) {
            int cell = cells[x * 32 + y];
            fuzzCheck(cell >= 0 && cell <= 15, "every cell holds 0..15");
            fuzzCheck(cell == fileCell(bytes, m, x, y), "a map holds the cells of its record");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    auto maps = std::make_unique<int8_t[][MAP_CELLS]>(MAP_RECORDS_MAX);
    for (int m = 0; m < MAP_RECORDS_MAX; ++m) {
        for (int8_t& cell : maps[m]) {
            cell = untouched;
        }
    }
    int count = decodeMapFile(bytes, size, maps.get());
    int end = listEnd(bytes, size);

    fuzzCheck(count >= 0 && count <= 255, "the count is 0..255");
    fuzzCheck(count == (end == MAP_RECORDS_MAX ? 0 : end),
              "the list runs to the first record that is no map; 0 means refused");
    for (int m = 0; m < count; ++m) {
        checkCellsOfTheFile(bytes, m, maps[m]);
    }
    for (int m = end + 1; m < MAP_RECORDS_MAX; ++m) {
        for (int8_t cell : maps[m]) {
            fuzzCheck(cell == untouched, "nothing after the record that ends the list is read");
        }
    }
    if (recordIsWhole(size, 0)) {
        int8_t cells[MAP_CELLS];
        fuzzCheck(decodeMapRecord(bytes, cells) == recordIsMap(bytes, size, 0),
                  "a record is a map exactly when it holds a player start");
        checkCellsOfTheFile(bytes, 0, cells);
    }
    return 0;
}
