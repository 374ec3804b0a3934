#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Packs the levels named in an order file into the map file: always 256 records of 512 bytes,
// the levels first in the order given, the records after them all zero, so that the game's
// list ends after the last level.

struct LevelPack {
    bool ok = false;
    int levelCount = 0;
    std::vector<uint8_t> bytes; // 131,072 bytes when ok
    std::string error;          // "file:line: what is wrong" when not ok
};

// The order file names one level file per line, relative to its own directory; empty lines and
// lines starting with ';' are skipped.
LevelPack packLevels(const std::string& orderPath);

// Reads the whole file at path into text, byte for byte; false when it cannot be read.
bool readWholeText(const std::string& path, std::string& text);

// Replaces path by a complete new file holding bytes (written beside it, then renamed);
// returns an empty string or what failed.
std::string writeWholeFile(const std::string& path, const std::vector<uint8_t>& bytes);
