#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// The map file: no header, records of 512 bytes, two cells a byte. Byte g * 32 + y of a record
// holds cell (2g, y) in its high nibble and cell (2g + 1, y) in its low nibble.
constexpr int MAP_CELLS = 1024;
constexpr int MAP_RECORD_BYTES = 512;
constexpr int MAP_RECORDS_MAX = 256;
constexpr size_t MAP_FILE_BYTES = static_cast<size_t>(MAP_RECORD_BYTES) * MAP_RECORDS_MAX;

// Unpacks one whole record into 1024 cells (index x * 32 + y); true when a cell is PlayerStart.
bool decodeMapRecord(const uint8_t* record, int8_t* cells);

// Unpacks the list of maps at the start of a file's bytes into maps[0..]: records up to the first
// one without a PlayerStart or not held whole. Returns the number of maps, 1..255, or 0 when the
// file is refused (no first map, or all of the first 256 records are maps). Only the first
// 256 records are ever looked at.
int decodeMapFile(const uint8_t* bytes, size_t size, int8_t (*maps)[MAP_CELLS]);

// The same list read from an open file one record at a time: nothing after the record that ends
// the list is asked for. The file should be unbuffered, or stdio reads ahead of the records.
int readMapFile(std::FILE* file, int8_t (*maps)[MAP_CELLS]);
