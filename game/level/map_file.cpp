#include "map_file.h"

#include "tile_kind.h"

namespace {

// The records in order, each asked for only once the one before it was a map: nextRecord()
// gives the next whole record or null when the source ends (or fails) inside it.
template <typename NextRecord> int readMapList(NextRecord nextRecord, int8_t (*maps)[MAP_CELLS]) {
    for (int m = 0; m < MAP_RECORDS_MAX; ++m) {
        const uint8_t* record = nextRecord();
        if (!record || !decodeMapRecord(record, maps[m])) {
            return m;
        }
    }
    return 0;
}

} // namespace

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
    size_t offset = 0;
    auto nextRecord = [&]() -> const uint8_t* {
        if (size - offset < MAP_RECORD_BYTES) {
            return nullptr;
        }
        offset += MAP_RECORD_BYTES;
        return bytes + offset - MAP_RECORD_BYTES;
    };
    return readMapList(nextRecord, maps);
}

int readMapFile(std::FILE* file, int8_t (*maps)[MAP_CELLS]) {
    uint8_t record[MAP_RECORD_BYTES];
    auto nextRecord = [&]() -> const uint8_t* {
        return std::fread(record, 1, sizeof record, file) == sizeof record ? record : nullptr;
    };
    return readMapList(nextRecord, maps);
}
