/*
 * Reads the level names from order.txt and packs the same order file, so the names line up with
 * the packed map. Blank lines and lines starting with ';' are skipped, and the result is ok only
 * when both counts agree. routeFileName swaps a ".txt" ending for ".route".
 */
#include "shipped_levels.h"

#include "level_pack.h"

#include <sstream>

ShippedLevels readShippedLevels(const std::string& levelsDir) {
    ShippedLevels shipped;
    std::string order;
    if (!readWholeText(levelsDir + "/order.txt", order)) {
        shipped.error = levelsDir + "/order.txt: cannot be read";
        return shipped;
    }
    std::istringstream lines(order);
    for (std::string name; std::getline(lines, name);) {
        // Strips the carriage return that CRLF line endings leave, so names match either way.
        if (!name.empty() && name.back() == '\r') {
            name.pop_back();
        }
        if (!name.empty() && name[0] != ';') {
            shipped.names.push_back(name);
        }
    }
    LevelPack pack = packLevels(levelsDir + "/order.txt");
    if (!pack.ok) {
        shipped.error = pack.error;
        return shipped;
    }
    shipped.mapFile = pack.bytes;
    shipped.ok = pack.levelCount == static_cast<int>(shipped.names.size());
    if (!shipped.ok) {
        shipped.error = "order.txt names " + std::to_string(shipped.names.size()) +
                        " levels, the packer took " + std::to_string(pack.levelCount);
    }
    return shipped;
}

std::string routeFileName(const std::string& levelFile) {
    std::string stem = levelFile;
    // Needs more than four characters: ".txt" alone gives ".txt.route".
    if (stem.size() > 4 && stem.compare(stem.size() - 4, 4, ".txt") == 0) {
        stem.resize(stem.size() - 4);
    }
    return stem + ".route";
}
