#pragma once
// The editor's map data: 256 maps of 32 x 32 cells, column-major, one signed byte a cell, and
// the geometry of the view that shows one map in cells of 8 x 8 pixels.

#include <cstdint>
#include <optional>

inline constexpr int kMapCount = 256;
inline constexpr int kMapColumns = 32;
inline constexpr int kMapRows = 32;
inline constexpr int kCellsPerMap = kMapColumns * kMapRows;
inline constexpr int kCellCount = kMapCount * kCellsPerMap;
inline constexpr int kCellPixels = 8;
inline constexpr int kViewPixels = kMapColumns * kCellPixels;

// Cell (x, y) of map `level`.
constexpr int cellIndex(int level, int x, int y) {
    return level * kCellsPerMap + x * kMapRows + y;
}

struct CellPosition {
    int x = 0;
    int y = 0;
    friend bool operator==(const CellPosition&, const CellPosition&) = default;
};

// The cell under a pointer position in the view's pixels; none outside the view, where a
// held button lets the pointer wander.
std::optional<CellPosition> cellAtPixel(int px, int py);

// Key-state flags of a pointer movement, with the platform's values.
inline constexpr unsigned kFlagRightButton = 0x0002;

// Whether a movement with these flags paints, and the value it paints: the right button alone
// erases, anything else held paints the current tile.
constexpr bool movementPaints(unsigned flags) {
    return flags != 0;
}
constexpr std::int8_t paintedValue(unsigned flags, std::int8_t currentTile) {
    return flags == kFlagRightButton ? std::int8_t(0) : currentTile;
}
