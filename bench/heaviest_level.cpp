/*
 * Decodes a map file and picks the map with the most enemy starts, then the most gold.
 */
#include "heaviest_level.h"

#include "map_file.h"
#include "tile_kind.h"

#include <algorithm>
#include <memory>

HeaviestLevel findHeaviestLevel(const std::vector<std::uint8_t>& mapFile) {
    auto maps = std::make_unique<int8_t[][MAP_CELLS]>(MAP_RECORDS_MAX);
    const int count = decodeMapFile(mapFile.data(), mapFile.size(), maps.get());
    HeaviestLevel heaviest;
    for (int m = 0; m < count; ++m) {
        const int8_t* cells = maps[m];
        HeaviestLevel level{m, static_cast<int>(std::count(cells, cells + MAP_CELLS, EnemyStart)),
                            static_cast<int>(std::count(cells, cells + MAP_CELLS, Gold))};
        // A tie on both counts keeps the earlier map; given (3 enemies, 10 gold) and then (3, 12),
        // the second wins.
        if (heaviest.index < 0 || level.enemies > heaviest.enemies ||
            (level.enemies == heaviest.enemies && level.gold > heaviest.gold)) {
            heaviest = level;
        }
    }
    // When no map decodes, index stays -1.
    return heaviest;
}
