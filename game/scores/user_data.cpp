/*
 * Holds the high-score table as an ascending list. The list is loaded from the score file at
 * construction, or filled with defaults when the file cannot be read, and saved back at
 * destruction.
 */
#include "user_data.h"

#include "score_storage.h"

#include <allegro.h>

#include <algorithm>
#include <iterator>

namespace {

const char* const userFileName = "user.bin";

} // namespace

UserData::UserData() : entries(), randomMode(0) {
    ScoreTable table;
    if (!readScoreFile(userFileName, table)) {
        fillDefaults();
        return;
    }
    for (const ScoreEntry& entry : table) {
        entries.push_front(entry); // the file is best first, the table ascending
    }
}

UserData::~UserData() {
    ScoreTable table;
    // Reversing puts place 1 first. The list must hold exactly ten entries here.
    std::copy(entries.rbegin(), entries.rend(), table.begin());
    if (!writeScoreFile(userFileName, table)) {
        allegro_message("Error saving high scores");
    }
}

// Pushing place 10 first keeps the list ascending. It appends, so it expects an empty list.
void UserData::fillDefaults() {
    for (int place = scorePlaces; place >= 1; --place) {
        entries.push_back(defaultScoreEntry(place));
    }
}

ScoreEntry& UserData::entryAt(int i) {
    // There is no range check: i must be below the list size.
    return *std::next(entries.begin(), i);
}

int UserData::rankOf(const ScoreEntry& entry) const {
    // A score below the lowest kept one gets no place, but a score equal to it still ranks.
    if (entry.score < entries.front().score) {
        return -1;
    }
    int place = 1;
    // Going from the best down, the first kept score not above the new one gives its place.
    // Against the defaults, 2300 meets 2250 at place 2.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it, ++place) {
        if (it->score <= entry.score) {
            return place;
        }
    }
    return scorePlaces;
}

void UserData::insert(const ScoreEntry& entry) {
    entries.push_back(entry);
    // A newcomer below every kept score sorts to the front and is the one dropped.
    entries.sort(scoreLess); // stable: the newcomer stays above equal scores
    entries.pop_front();
}
