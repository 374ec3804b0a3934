#pragma once

// Maps for tests: cells from text rows, map-file bytes, and a scratch working directory in which
// a MapSet (or a whole Game) can read "maps.bin".

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace test_maps {

// 1024 cells, cell (x, y) at index x * 32 + y.
using MapCells = std::array<int8_t, 1024>;

// Cell kind of one level-text character ('.' '#' 'H' '-' '$' 'P' 'E' '7' '8' '9', and 'A'..'F'
// or 'a'..'f' for 10..15, where 'E' stays EnemyStart and 14 is 'e'), or -1 for any other.
int kindOfChar(char c);

// A map from text rows in the level format, row y = rows[y], column x = rows[y][x]. Rows and
// columns that are not given stay Empty, so a test may write only the top-left corner it needs;
// more than 32 rows or columns, or an unknown character, fail the current test.
MapCells mapFromRows(const std::vector<std::string>& rows);

// Map-file bytes: one 512-byte record per map, the even column of a pair in the high nibble.
std::vector<uint8_t> encodeMaps(const std::vector<MapCells>& maps);

// A fresh directory under /tmp made the working directory for the object's lifetime; on
// destruction the previous working directory is restored and the directory removed with all
// its files.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& path() const { return dir; }

    // Writes "maps.bin" in the scratch directory.
    void writeMapFile(const std::vector<uint8_t>& bytes) const;
    void writeMaps(const std::vector<MapCells>& maps) const;

private:
    std::string dir;
    std::string previous;
};

} // namespace test_maps
