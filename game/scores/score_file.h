#pragma once

#include "score_entry.h"

#include <array>
#include <cstddef>
#include <cstdint>

// Layout of "user.bin": ten records, best first, of a 17-byte NUL-terminated name and an
// 8-byte little-endian score; no header, no trailer.
constexpr int scorePlaces = 10;
constexpr size_t scoreNameSize = 17;
constexpr size_t scoreNameMaxLength = scoreNameSize - 1; // leaves room for the NUL
constexpr size_t scoreRecordSize = scoreNameSize + 8;
constexpr size_t scoreFileSize = scorePlaces * scoreRecordSize;

using ScoreTable = std::array<ScoreEntry, scorePlaces>; // place 1 first, as in the file
using ScoreFileBytes = std::array<uint8_t, scoreFileSize>;

// The entry a fresh table holds at place 1..10: "Krambolt" with 2500 down to 250.
ScoreEntry defaultScoreEntry(int place);

// Decodes the first 250 of size bytes; records are neither sorted nor validated. A record that
// the data does not hold in full becomes the default entry of its place. A name is the bytes
// before the first NUL of its field, at most 16 of them, so that it can be written back.
ScoreTable decodeScoreFile(const uint8_t* data, size_t size);

// Encodes the table in file order; names longer than 16 bytes are cut to 16.
ScoreFileBytes encodeScoreFile(const ScoreTable& table);
