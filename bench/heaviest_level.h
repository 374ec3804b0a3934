#pragma once

#include <cstdint>
#include <vector>

// The map of a map file that costs the game most to run: the most EnemyStart cells, then the
// most gold. index is -1 when the file is refused.
struct HeaviestLevel {
    int index = -1;
    int enemies = 0;
    int gold = 0;
};

HeaviestLevel findHeaviestLevel(const std::vector<std::uint8_t>& mapFile);
