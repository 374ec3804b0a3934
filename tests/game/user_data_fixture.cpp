/*
 * Builds byte images of the high-score file and the tables expected after it is read. Each record
 * is a 17-byte zero-padded name field followed by the score as 8 little-endian bytes, 25 bytes in
 * all. `UserDataFile` keeps the table in an optional so a test chooses when to construct it, and
 * `endOfRun` destroys it while capturing stdout. The destructor clears immutable flags a test may
 * have set, so the scratch directory can be removed.
 */
#include "user_data_fixture.h"

namespace user_data_fixture {

Bytes record(const std::string& nameField, uint64_t score) {
    Bytes bytes(nameField.begin(), nameField.end());
    // `resize` pads a shorter name with zeros and cuts a longer one to 17 bytes.
    bytes.resize(17, 0);
    for (int i = 0; i < 8; ++i) {
        // The score is written least significant byte first; for example, 250 gives 0xFA followed
        // by seven zeros.
        bytes.push_back(static_cast<uint8_t>(score >> (8 * i)));
    }
    return bytes;
}

Bytes fileOf(const std::vector<ScoreEntry>& records) {
    Bytes bytes;
    for (const ScoreEntry& entry : records) {
        Bytes r = record(entry.name, entry.score);
        bytes.insert(bytes.end(), r.begin(), r.end());
    }
    return bytes;
}

std::vector<ScoreEntry> defaultsBestFirst() {
    std::vector<ScoreEntry> records;
    // k counts down, so the list runs 2500 first to 250 last.
    for (uint64_t k = 10; k >= 1; --k) {
        records.push_back({250 * k, "Krambolt"});
    }
    return records;
}

std::vector<ScoreEntry> otherBestFirst() {
    std::vector<ScoreEntry> records;
    for (uint64_t k = 10; k >= 1; --k) {
        // For example, k = 10 gives 10007 for "Player 10". The +7 keeps every score apart from the
        // defaults.
        records.push_back({1000 * k + 7, "Player " + std::to_string(k)});
    }
    return records;
}

std::vector<ScoreEntry> withWinner(std::vector<ScoreEntry> bestFirst) {
    bestFirst.insert(bestFirst.begin(), winner);
    // Dropping the last entry keeps the table at ten, losing the lowest score.
    bestFirst.pop_back();
    return bestFirst;
}

UserDataFile::~UserDataFile() {
    file_faults::setImmutable("user.bin", false);
    file_faults::setImmutable(scratch.path(), false);
}

std::string UserDataFile::endOfRun() {
    ::testing::internal::CaptureStdout();
    // Resetting the optional runs UserData's destructor, which ends the run, and its stdout output
    // is captured.
    table.reset();
    return ::testing::internal::GetCapturedStdout();
}

void UserDataFile::expectTable(const std::vector<ScoreEntry>& bestFirst) {
    ASSERT_EQ(table->entries.size(), 10u);
    for (int place = 1; place <= 10; ++place) {
        // Place 1 reads `entryAt(9)`, so the table keeps its best score at index 9 and its lowest
        // at index 0.
        const ScoreEntry& entry = table->entryAt(10 - place);
        EXPECT_EQ(entry.score, bestFirst[place - 1].score) << "place " << place;
        EXPECT_EQ(entry.name, bestFirst[place - 1].name) << "place " << place;
    }
}

} // namespace user_data_fixture
