#pragma once

// Files of the high-score table for the tests of its reading and saving: record images, the
// tables they hold, and a fixture that reads the table in a scratch directory and ends its run.

#include "../support/file_faults.h"
#include "test_maps.h"
#include "user_data.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace user_data_fixture {

inline const char* const saveError = "Error saving high scores";

using file_faults::Bytes;

Bytes record(const std::string& nameField, uint64_t score);

// A file image of the given records, in file order.
Bytes fileOf(const std::vector<ScoreEntry>& records);

std::vector<ScoreEntry> defaultsBestFirst();

// Ten records unlike the defaults, best first.
std::vector<ScoreEntry> otherBestFirst();

// The entry a run enters before its end, above every other score.
inline const ScoreEntry winner{99999, "Winner"};

// The table after winner entered it: first, above the rest, the lowest dropped.
std::vector<ScoreEntry> withWinner(std::vector<ScoreEntry> bestFirst);

class UserDataFile : public ::testing::Test {
protected:
    ~UserDataFile() override;

    // Ends the run of the table and returns what Allegro showed meanwhile.
    std::string endOfRun();

    void expectTable(const std::vector<ScoreEntry>& bestFirst);

    test_maps::ScratchDir scratch;
    std::optional<UserData> table;
};

} // namespace user_data_fixture
