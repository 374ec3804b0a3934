/*
 * Integer division gives the cell, so pixel (17, 255) is cell (2, 31).
 */
#include "map_cells.h"

std::optional<CellPosition> cellAtPixel(int px, int py) {
    if (px < 0 || py < 0 || px >= kViewPixels || py >= kViewPixels)
        return std::nullopt;
    return CellPosition{px / kCellPixels, py / kCellPixels};
}
