/*
 * Fills the colour map from a fixed 16-entry list and looks values up in it. A value outside
 * 0..15, such as -1 or 16, finds no entry and is drawn black.
 */
#include "tile_colors.h"

namespace {

constexpr std::uint32_t kBlack = 0x000000;

} // namespace

TileColorTable makeTileColors() {
    static constexpr std::uint32_t colors[16] = {
        0x000000, 0x00AAFF, 0xFFAA00, 0xCCCCCC, 0xFFFFFF, 0x00FF00, 0x0000FF, 0x00DD00,
        0x00BB00, 0xFFEEFF, 0x00AA00, 0x009900, 0x008800, 0x007700, 0x006600, 0x005500,
    };
    TileColorTable table;
    for (int value = 0; value < 16; ++value)
        table[std::int8_t(value)] = colors[value];
    return table;
}

std::uint32_t tileColor(const TileColorTable& colors, std::int8_t value) {
    const auto found = colors.find(value);
    return found == colors.end() ? kBlack : found->second;
}
