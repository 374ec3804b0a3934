/*
 * Converts between the ten-place table and the fixed byte layout of the score file. Decoding and
 * encoding walk the places in order, and record k sits at k times the record size. Decoding gives
 * a place that the data cannot cover in full its default entry.
 */
#include "score_file.h"

#include <algorithm>
#include <cstring>

namespace {

// The name ends at the first NUL or after 16 bytes, so a full field without a NUL still gives a
// bounded name. The score is rebuilt from its bytes, least significant first.
ScoreEntry decodeRecord(const uint8_t* record) {
    const auto* name = reinterpret_cast<const char*>(record);
    ScoreEntry entry;
    entry.name.assign(name, strnlen(name, scoreNameMaxLength));
    for (size_t i = 0; i < 8; ++i) {
        entry.score |= static_cast<uint64_t>(record[scoreNameSize + i]) << (8 * i);
    }
    return entry;
}

// Zero-filling the rest of the 17-byte field leaves at least one NUL, even after a 16-byte name.
void encodeRecord(const ScoreEntry& entry, uint8_t* record) {
    size_t length = std::min(entry.name.size(), scoreNameMaxLength);
    std::memcpy(record, entry.name.data(), length);
    std::memset(record + length, 0, scoreNameSize - length);
    for (size_t i = 0; i < 8; ++i) {
        record[scoreNameSize + i] = static_cast<uint8_t>(entry.score >> (8 * i));
    }
}

} // namespace

ScoreEntry defaultScoreEntry(int place) {
    // Place 1 gets 250 times 10, which is 2500, and place 10 gets 250.
    return ScoreEntry{250u * static_cast<uint64_t>(scorePlaces + 1 - place), "Krambolt"};
}

ScoreTable decodeScoreFile(const uint8_t* data, size_t size) {
    ScoreTable table;
    for (int k = 0; k < scorePlaces; ++k) {
        size_t offset = static_cast<size_t>(k) * scoreRecordSize;
        // With 60 bytes, records 0 and 1 (bytes 0 to 49) are decoded and places 3 to 10 get their
        // defaults.
        table[k] = offset + scoreRecordSize <= size ? decodeRecord(data + offset)
                                                    : defaultScoreEntry(k + 1);
    }
    return table;
}

ScoreFileBytes encodeScoreFile(const ScoreTable& table) {
    ScoreFileBytes bytes;
    for (int k = 0; k < scorePlaces; ++k) {
        encodeRecord(table[k], bytes.data() + static_cast<size_t>(k) * scoreRecordSize);
    }
    return bytes;
}
