/*
 * Turns test maps into the game's formats. `mapFromRows` fills a column-major 32 x 32 grid from
 * text rows through the level-text character table, and `encodeMaps` packs grids into 512-byte
 * map-file records. `ScratchDir` makes a temporary directory the process-wide working directory
 * for its lifetime, and `writeMaps` places "maps.bin" in it. The destructor restores the previous
 * directory and removes the temporary one.
 */
#include "test_maps.h"

#include "level_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace test_maps {

int kindOfChar(char c) {
    return cellOfChar(c);
}

MapCells mapFromRows(const std::vector<std::string>& rows) {
    MapCells cells{};
    EXPECT_LE(rows.size(), 32u) << "a map has 32 rows";
    for (size_t y = 0; y < rows.size() && y < 32; ++y) {
        EXPECT_LE(rows[y].size(), 32u) << "row " << y << " is wider than 32 cells";
        for (size_t x = 0; x < rows[y].size() && x < 32; ++x) {
            int kind = kindOfChar(rows[y][x]);
            EXPECT_GE(kind, 0) << "unknown cell character '" << rows[y][x] << "' at (" << x << ", "
                               << y << ")";
            // The unknown character has already failed the test. Storing 0 leaves the cell Empty
            // so the rest of the map still builds.
            cells[x * 32 + y] = static_cast<int8_t>(kind < 0 ? 0 : kind);
        }
    }
    return cells;
}

std::vector<uint8_t> encodeMaps(const std::vector<MapCells>& maps) {
    std::vector<uint8_t> bytes;
    bytes.reserve(maps.size() * 512);
    for (const MapCells& cells : maps) {
        // Each record is 16 column pairs of 32 rows. The byte for pair p and row y holds column 2p
        // in its high nibble and column 2p+1 in its low nibble. For example, kinds 1 and 5 in
        // columns 0 and 1 of row 0 give 0x15 as the record's first byte.
        for (int pair = 0; pair < 16; ++pair) {
            for (int y = 0; y < 32; ++y) {
                int even = cells[(2 * pair) * 32 + y] & 0x0F;
                int odd = cells[(2 * pair + 1) * 32 + y] & 0x0F;
                bytes.push_back(static_cast<uint8_t>(even << 4 | odd));
            }
        }
    }
    return bytes;
}

ScratchDir::ScratchDir() {
    previous = std::filesystem::current_path().string();
    // `mkdtemp` overwrites the XXXXXX in place, so the pattern has to be a writable array.
    char pattern[] = "/tmp/krambolt-test-XXXXXX";
    const char* made = mkdtemp(pattern);
    if (!made) {
        ADD_FAILURE() << "cannot create a scratch directory";
        // On failure `dir` stays empty and the working directory is unchanged, so the destructor
        // only restores the previous directory and removes nothing.
        return;
    }
    dir = made;
    std::filesystem::current_path(dir);
}

ScratchDir::~ScratchDir() {
    std::error_code ignored;
    // The `error_code` overloads report failures instead of throwing, so the destructor cannot
    // throw.
    std::filesystem::current_path(previous, ignored);
    if (!dir.empty()) {
        std::filesystem::remove_all(dir, ignored);
    }
}

void ScratchDir::writeMapFile(const std::vector<uint8_t>& bytes) const {
    std::ofstream out(dir + "/maps.bin", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    // The stream is checked after `close`, so a failed flush at close also fails the test.
    EXPECT_TRUE(out) << "cannot write maps.bin in " << dir;
}

void ScratchDir::writeMaps(const std::vector<MapCells>& maps) const {
    writeMapFile(encodeMaps(maps));
}

} // namespace test_maps
