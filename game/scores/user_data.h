#pragma once

#include "score_entry.h"

#include <cstdint>
#include <list>

// The high-score table, read from "user.bin" at construction and written at destruction, and
// the play-order flag of the menu, which is never saved.
class UserData {
public:
    UserData();
    ~UserData();
    UserData(const UserData&) = delete;
    UserData& operator=(const UserData&) = delete;

    void fillDefaults();
    ScoreEntry& entryAt(int i);
    int rankOf(const ScoreEntry& entry) const;
    void insert(const ScoreEntry& entry);

    std::list<ScoreEntry> entries; // ascending: index 0 is place 10, index 9 place 1
    uint8_t randomMode;
};
