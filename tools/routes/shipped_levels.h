#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The shipped levels as levels/order.txt names them, packed as the build packs them.
struct ShippedLevels {
    bool ok = false;
    std::vector<std::string> names; // level files in play order, e.g. "01-first-steps.txt"
    std::vector<uint8_t> mapFile;   // the packed map file
    std::string error;
};

ShippedLevels readShippedLevels(const std::string& levelsDir);

// "01-first-steps.txt" gives "01-first-steps.route".
std::string routeFileName(const std::string& levelFile);
