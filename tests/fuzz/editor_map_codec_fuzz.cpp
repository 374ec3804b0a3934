// The editor's map file reader and writer: any file of 256 maps reads into cells 0..15 that
// write back to the same bytes, and any cells 0..15 survive a write and a read.
#include "fuzz_check.h"
#include "map_file_codec.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

using Codec = MapFileCodec;

// The input repeated to the full file size, so that short inputs still reach the last maps.
std::vector<std::uint8_t> fileFrom(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> bytes(Codec::kFileSize, 0);
    for (std::size_t i = 0; size > 0 && i < bytes.size(); ++i) {
        bytes[i] = data[i % size];
    }
    return bytes;
}

// Cell (x, y) of map m as the file layout places it.
int fileCell(const std::vector<std::uint8_t>& bytes, int m, int x, int y) {
    std::uint8_t byte = bytes[m * Codec::kBytesPerMap + (x / 2) * Codec::kRows + y];
    return x % 2 == 0 ? byte >> 4 : byte & 0x0F;
}

void checkCellsOfTheFile(const std::vector<std::uint8_t>& bytes,
                         const std::vector<std::int8_t>& cells) {
    for (int m = 0; m < Codec::kMapCount; ++m) {
        for (int x = 0; x < Codec::kColumns; ++x) {
            for (int y = 0; y < Codec::kRows; ++y) {
                int cell = cells[m * Codec::kCellsPerMap + x * Codec::kRows + y];
                fuzzCheck(cell >= 0 && cell <= 15, "every cell read holds 0..15");
                fuzzCheck(cell == fileCell(bytes, m, x, y), "a cell is its nibble of the file");
            }
        }
    }
}

std::vector<std::uint8_t> encoded(const std::vector<std::int8_t>& cells) {
    std::vector<std::uint8_t> bytes(Codec::kFileSize);
    Codec::encode(std::span<const std::int8_t, Codec::kCellCount>(cells.data(), cells.size()),
                  std::span<std::uint8_t, Codec::kFileSize>(bytes.data(), bytes.size()));
    return bytes;
}

std::vector<std::int8_t> decoded(const std::vector<std::uint8_t>& bytes) {
    std::vector<std::int8_t> cells(Codec::kCellCount, -1);
    Codec::decode(std::span<const std::uint8_t, Codec::kFileSize>(bytes.data(), bytes.size()),
                  std::span<std::int8_t, Codec::kCellCount>(cells.data(), cells.size()));
    return cells;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> file = fileFrom(data, size);
    std::vector<std::int8_t> cells = decoded(file);
    checkCellsOfTheFile(file, cells);
    fuzzCheck(encoded(cells) == file, "a file read writes back to the same bytes");

    std::vector<std::int8_t> painted(Codec::kCellCount);
    for (std::size_t i = 0; i < painted.size(); ++i) {
        painted[i] = static_cast<std::int8_t>(size > 0 ? data[i % size] % 16 : 0);
    }
    fuzzCheck(decoded(encoded(painted)) == painted, "cells 0..15 survive a write and a read");
    return 0;
}
