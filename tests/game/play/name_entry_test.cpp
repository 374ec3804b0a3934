/*
 * Tests the high-score name entry that runs when the game ends with no lives left. Keys are
 * scripted ahead through test_keyboard. The game is then ended by zeroing lives and running one
 * update of the current state. Afterwards the tests check the table, the number of key waits and
 * the text left on the screen. The default table holds 250 to 2500 in steps of 250 under one name,
 * and that fixes the place each test score lands in.
 */
#include "main_loop.h"
#include "media.h"
#include "player.h"
#include "state.h"
#include "test_game.h"
#include "test_keyboard.h"
#include "test_maps.h"
#include "test_media.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

using test_maps::mapFromRows;

namespace {

// Special keys are packed as scancode shifted left by 8 with the ASCII value in the low byte, the
// form Allegro's readkey returns. The left arrow has no ASCII byte.
const int kBackspace = KEY_BACKSPACE << 8 | 8;
const int kEnter = KEY_ENTER << 8 | 13;
const int kLeftArrow = KEY_LEFT << 8;
const int kEscape = KEY_ESC << 8 | 27;

// Each character becomes a key with scancode 0 and the character in the low byte. The unsigned
// char cast keeps bytes above 127 from turning negative.
std::vector<int> typed(const std::string& text) {
    std::vector<int> keys;
    for (char c : text) {
        keys.push_back(static_cast<unsigned char>(c));
    }
    return keys;
}

// Lets a case be written as typed text plus extra keys. The left operand is taken by value and
// extended.
std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// place counts from 1 at the top, and entryAt(10 - place) finds it because index 9 holds the best
// score. message is the line expected at y 214.
struct NameCase {
    const char* label;
    int32_t score;
    std::vector<int> keys;
    int place;
    std::string message;
    std::string name;
};

void PrintTo(const NameCase& c, std::ostream* out) {
    *out << c.label;
}

class NameEntryTest : public test_game::GameTest, public ::testing::WithParamInterface<NameCase> {
protected:
    void SetUp() override {
        startGame({mapFromRows({"P.$", "###"})});
        startRunning();
    }

    // The game ends as when the last life is gone; the running screen's destructor runs the
    // entry. Only the update runs, so the last frame on the screen is the entry's.
    void endGame(int32_t score) {
        player().score = score;
        player().lives = 0;
        currentState->update();
    }
};

// waits must equal the number of scripted keys, one wait per key read. The name holds only
// scripted keys, so the q left in the buffer during play is never part of it.
TEST_P(NameEntryTest, EntersTheNameAtItsPlace) {
    const NameCase& c = GetParam();
    test_keyboard::script(c.keys);
    simulate_keypress('q'); // typed during the game: not part of the name
    endGame(c.score);

    EXPECT_EQ(test_keyboard::keysLeft(), 0);
    EXPECT_EQ(test_keyboard::waits(), static_cast<int>(c.keys.size()));
    const ScoreEntry& entry = game->userData.entryAt(10 - c.place);
    EXPECT_EQ(entry.score, static_cast<uint64_t>(c.score));
    EXPECT_EQ(entry.name, c.name);
    EXPECT_EQ(game->userData.entries.size(), 10u);

    EXPECT_TRUE(test_game::showsText(screen, c.message, 64, 214, -1));
    EXPECT_TRUE(test_game::showsText(screen, "Enter your name :", 64, 230, -1));
    EXPECT_TRUE(test_game::showsText(screen, c.name, 64, 256, -1));
    // The cursor sits one 8-pixel character past the name, for example 64 + 8 * 3 = 88 for "Top".
    int cursorX = 64 + 8 * static_cast<int>(c.name.size());
    EXPECT_TRUE(test_game::showsText(screen, "\xDB", cursorX, 256, 0xFF5500));
}

// A place counts only strictly higher scores. 1000 has 1250 to 2500 above it, six entries, so it
// takes place 7, and 250 ties the lowest yet still enters at 10. Backspace on an empty name does
// nothing. The left arrow, Escape and 0x7F add nothing, while '~' and space are kept.
INSTANTIATE_TEST_SUITE_P(
    Names, NameEntryTest,
    ::testing::Values(NameCase{"EqualToTheLowest", 250, typed("Low") + std::vector<int>{kEnter}, 10,
                               "You are number 10 .", "Low"},
                      NameCase{"AboveTheBest", 3000, typed("Top") + std::vector<int>{kEnter}, 1,
                               "You are number 1 . Woohoo !", "Top"},
                      NameCase{"EqualToTheBest", 2500, typed("Ace") + std::vector<int>{kEnter}, 1,
                               "You are number 1 . Woohoo !", "Ace"},
                      NameCase{"EnterAtOnce", 1000, {kEnter}, 7, "You are number 7 .", ""},
                      NameCase{"BackspaceOnEmpty",
                               500,
                               {kBackspace, 'a', kBackspace, kBackspace, 'b', kEnter},
                               9,
                               "You are number 9 .",
                               "b"},
                      NameCase{"SeventeenthCharacterIgnored", 2000,
                               typed("ABCDEFGHIJKLMNOPQ") + std::vector<int>{kEnter}, 3,
                               "You are number 3 .", "ABCDEFGHIJKLMNOP"},
                      NameCase{"KeysWithoutPrintableCharacter",
                               750,
                               {kLeftArrow, kEscape, '~', ' ', 0x7F, kEnter},
                               8,
                               "You are number 8 .",
                               "~ "}),
    [](const ::testing::TestParamInfo<NameCase>& info) { return info.param.label; });

// 249 is below the lowest 250, so no message is drawn, no key is read and the default table stays
// as it was.
TEST_F(NameEntryTest, ScoreBelowTheLowestShowsNothingAndReadsNoKey) {
    endGame(249);
    EXPECT_EQ(test_keyboard::waits(), 0);
    EXPECT_EQ(test_media::pixel(screen, 64 + 4, 214 + 4), 0u);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(game->userData.entryAt(i).score, 250u * static_cast<unsigned>(i + 1));
        EXPECT_EQ(game->userData.entryAt(i).name, "Krambolt");
    }
}

// The new 2500 goes above the old 2500, which moves down to index 8. The lowest 250 drops off, so
// index 0 becomes 500.
TEST_F(NameEntryTest, EqualScoresStandBelowTheNewcomerAndTheOldestLowestGoes) {
    test_keyboard::scriptLine("New");
    endGame(2500);
    EXPECT_EQ(game->userData.entryAt(9).name, "New");
    EXPECT_EQ(game->userData.entryAt(8).name, "Krambolt");
    EXPECT_EQ(game->userData.entryAt(8).score, 2500u);
    EXPECT_EQ(game->userData.entryAt(0).score, 500u);
}

// Of 17 typed letters only 16 are kept, so the cursor lands at 64 + 8 * 16 = 192 and the cell
// after it at 200 is blank.
TEST_F(NameEntryTest, CursorStopsAtX192) {
    test_keyboard::scriptLine("ABCDEFGHIJKLMNOPQ");
    endGame(3000);
    // Checks first that the cursor character draws any pixels in this font, so the position check
    // on the screen has something to find.
    BITMAP* cursor = create_bitmap(8, 8);
    clear_bitmap(cursor);
    textout_ex(cursor, font, "\xDB", 0, 0, 0xFF5500, -1);
    bool cursorHasPixels = false;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            cursorHasPixels = cursorHasPixels || test_media::pixel(cursor, x, y) != 0;
        }
    }
    destroy_bitmap(cursor);
    ASSERT_TRUE(cursorHasPixels) << "the font draws the cursor character";
    EXPECT_TRUE(test_game::showsText(screen, "\xDB", 192, 256, 0xFF5500));
    EXPECT_TRUE(test_game::showsText(screen, " ", 200, 256, -1));
}

// Drawing the state that follows the entry shows the table with names right-aligned at 275 and
// scores at 360. "Zed" is three characters and starts at 275 - 24, and "1000" is four and starts
// at 360 - 32.
TEST_F(NameEntryTest, TheNewEntryShowsInTheMenusBox) {
    test_keyboard::scriptLine("Zed");
    endGame(1000);
    tickCount.store(0);
    currentState->draw();
    // Place 7 is the fourth row from the bottom: y = 256 - 16 * 3.
    EXPECT_TRUE(test_game::showsText(backBuffer, "Zed", 275 - 24, 208, -1));
    EXPECT_TRUE(test_game::showsText(backBuffer, "1000", 360 - 32, 208, -1));
}

} // namespace
