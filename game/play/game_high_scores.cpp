/*
 * Draws the top ten scores and takes the name for a new high score. Name entry runs its own loop,
 * drawing the prompt, flipping and blocking on readkey until Enter, then inserts the entry at its
 * rank; a score that earns no place asks nothing.
 */
#include "draw.h"
#include "game.h"
#include "media.h"
#include "player.h"

#include <allegro.h>

#include <string>

namespace {

const size_t kMaxNameLength = 16;
const char kCursor[] = "\xDB";

// Place 1 gives "You are number 1 . Woohoo !"; other places end at the full stop.
std::string placeMessage(int place) {
    std::string message = "You are number " + std::to_string(place) + " .";
    if (place == 1) {
        message += " Woohoo !";
    }
    return message;
}

void drawNameEntry(const std::string& message, const std::string& name) {
    drawText(message.c_str(), 64, 214, -1, 0);
    drawText("Enter your name :", 64, 230, -1, 0);
    drawText(name.c_str(), 64, 256, -1, 0);
    drawText(kCursor, 64 + 8 * static_cast<int>(name.size()), 256, 0xFF5500, 0);
}

} // namespace

void Game::drawHighScores() {
    drawBox(128, 104, 248, 176, 0);
    for (int i = 0; i < 10; ++i) {
        // Entry 0 is drawn lowest, at y 256, and entry 9 highest, at y 112.
        int y = 256 - 16 * i;
        const ScoreEntry& entry = userData.entryAt(i);
        drawScore(360, y, static_cast<uint32_t>(entry.score));
        drawText(entry.name.c_str(), 275, y, -1, 1);
    }
}

void Game::enterHighScore() {
    ScoreEntry entry;
    entry.score = static_cast<uint32_t>(player->score);
    int place = userData.rankOf(entry);
    if (place < 0) {
        return;
    }
    std::string message = placeMessage(place);
    clear_keybuf(); // keys typed during the game are not part of the name
    for (;;) {
        drawNameEntry(message, entry.name);
        flip();
        // Only the low byte of the key counts; 8 removes the last character and 13 ends the entry,
        // while keys outside 32 to 126 or past 16 characters are dropped.
        int c = readkey() & 0xFF;
        if (c == 8) {
            if (!entry.name.empty()) {
                entry.name.pop_back();
            }
            continue;
        }
        if (entry.name.size() < kMaxNameLength && c >= 32 && c <= 126) {
            entry.name += static_cast<char>(c);
        }
        if (c == 13) {
            break;
        }
    }
    userData.insert(entry);
}
