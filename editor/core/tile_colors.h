#pragma once
// The colour of each tile value, as Windows colour values 0x00BBGGRR.

#include <cstdint>
#include <map>

using TileColorTable = std::map<std::int8_t, std::uint32_t>;

// The 16 entries, one a value 0..15.
TileColorTable makeTileColors();
// Black for a value without an entry.
std::uint32_t tileColor(const TileColorTable& colors, std::int8_t value);
