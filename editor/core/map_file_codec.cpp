/*
 * Converts between the column-major cell array and the packed file bytes, two cells a byte. Both
 * directions visit each map, column pair and row once, covering 262144 cells and 131072 bytes.
 */
#include "map_file_codec.h"

std::size_t MapFileCodec::cellIndex(int map, int column, int row) {
    return map * kCellsPerMap + column * kRows + row;
}

std::size_t MapFileCodec::byteOffset(int map, int columnPair, int row) {
    return map * kBytesPerMap + columnPair * kRows + row;
}

void MapFileCodec::encode(std::span<const std::int8_t, kCellCount> cells,
                          std::span<std::uint8_t, kFileSize> bytes) {
    for (int map = 0; map < kMapCount; ++map) {
        for (int pair = 0; pair < kColumns / 2; ++pair) {
            for (int row = 0; row < kRows; ++row) {
                int high = cells[cellIndex(map, 2 * pair, row)];
                int low = cells[cellIndex(map, 2 * pair + 1, row)];
                // Cells 3 and 10 give 3 * 16 + 10 = 58. For map 1, pair 2, row 5, the byte is at
                // 512 + 2 * 32 + 5 = 581.
                bytes[byteOffset(map, pair, row)] = static_cast<std::uint8_t>(high * 16 + low);
            }
        }
    }
}

void MapFileCodec::decode(std::span<const std::uint8_t, kFileSize> bytes,
                          std::span<std::int8_t, kCellCount> cells) {
    for (int map = 0; map < kMapCount; ++map) {
        for (int pair = 0; pair < kColumns / 2; ++pair) {
            for (int row = 0; row < kRows; ++row) {
                std::uint8_t byte = bytes[byteOffset(map, pair, row)];
                cells[cellIndex(map, 2 * pair, row)] = static_cast<std::int8_t>(byte >> 4);
                cells[cellIndex(map, 2 * pair + 1, row)] = static_cast<std::int8_t>(byte & 0x0F);
            }
        }
    }
}
