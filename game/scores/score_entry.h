#pragma once

#include <cstdint>
#include <string>

// One place of the high-score table.
struct ScoreEntry {
    uint64_t score = 0;
    std::string name;
};

// The ordering of the table: by score alone, unsigned.
bool scoreLess(const ScoreEntry& a, const ScoreEntry& b);
