#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// The map file as the editor reads and writes it: 256 maps of 512 bytes, no header. Each byte
// holds two horizontally neighbouring cells, the even column in the high nibble; the bytes of a
// map run down the 32 rows of a pair of columns, then on to the next pair.
class MapFileCodec {
public:
    static constexpr int kMapCount = 256;
    static constexpr int kColumns = 32;
    static constexpr int kRows = 32;
    static constexpr std::size_t kCellsPerMap = kColumns * kRows;
    static constexpr std::size_t kCellCount = kMapCount * kCellsPerMap;
    static constexpr std::size_t kBytesPerMap = kCellsPerMap / 2;
    static constexpr std::size_t kFileSize = kMapCount * kBytesPerMap;

    // cells: column-major maps, cell (x, y) of map m at m * 1024 + x * 32 + y.
    static void encode(std::span<const std::int8_t, kCellCount> cells,
                       std::span<std::uint8_t, kFileSize> bytes);
    static void decode(std::span<const std::uint8_t, kFileSize> bytes,
                       std::span<std::int8_t, kCellCount> cells);

private:
    static std::size_t cellIndex(int map, int column, int row);
    static std::size_t byteOffset(int map, int columnPair, int row);
};
