/*
 * Unpacks map records of two 4-bit cells a byte and collects the run of leading records that each
 * hold a PlayerStart.
 */
#include "map_file.h"

#include "tile_kind.h"

bool decodeMapRecord(const uint8_t* record, int8_t* cells) {
    bool hasStart = false;
    for (int k = 0; k < MAP_RECORD_BYTES; ++k) {
        int g = k / 32;
        int y = k % 32;
        auto high = static_cast<int8_t>(record[k] >> 4);
        auto low = static_cast<int8_t>(record[k] & 0x0F);
        cells[(2 * g) * 32 + y] = high;
        cells[(2 * g + 1) * 32 + y] = low;
        hasStart = hasStart || high == PlayerStart || low == PlayerStart;
    }
    return hasStart;
}

int decodeMapFile(const uint8_t* bytes, size_t size, int8_t (*maps)[MAP_CELLS]) {
    for (int m = 0; m < MAP_RECORDS_MAX; ++m) {
        size_t offset = static_cast<size_t>(m) * MAP_RECORD_BYTES;
        // A partial record ends the list: with 1000 bytes, record 0 fits and record 1 would need
        // 1024, so the result is at most 1.
        if (size < offset + MAP_RECORD_BYTES) {
            return m;
        }
        if (!decodeMapRecord(bytes + offset, maps[m])) {
            return m;
        }
    }
    // All 256 records being maps also returns 0, which is the refused case.
    return 0;
}
