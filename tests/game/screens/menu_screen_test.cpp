/*
 * Tests the menu screen, State_GameMenu, through its update and draw and through the main loop's
 * pass. The fixture starts a game on a small map with the menu current. menu() dereferences the
 * cast of currentState, so it is only valid while the menu is the current screen. Parameterised
 * suites cover how the selection moves and the colours the items are drawn in.
 */
#include "main_loop.h"
#include "media.h"
#include "state_game_menu.h"
#include "state_game_running.h"
#include "test_game.h"
#include "test_maps.h"
#include "test_media.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <ostream>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

using test_maps::mapFromRows;

namespace {

class MenuScreenTest : public test_game::GameTest {
protected:
    void SetUp() override { startGame({mapFromRows({"P.$", "###"})}); }

    State_GameMenu& menu() { return *dynamic_cast<State_GameMenu*>(currentState); }
    bool runningIsCurrent() const {
        return dynamic_cast<State_GameRunning*>(currentState) != nullptr;
    }

    void updates(int n) {
        for (int i = 0; i < n; ++i) {
            currentState->update();
        }
    }
};

TEST_F(MenuScreenTest, NewMenuStartsOnStartGameWithTheGamesMode) {
    // A new menu ignores input for 20 updates and starts on the first item, taking its mode from
    // userData.randomMode.
    EXPECT_EQ(menu().keyDelay, 20);
    EXPECT_EQ(menu().selected, 0u);
    EXPECT_EQ(menu().mode, 0);
    game->userData.randomMode = 1;
    game->setState(new State_GameMenu(game.get()));
    EXPECT_EQ(menu().mode, 1);
}

TEST_F(MenuScreenTest, JHeldAsTheMenuAppearsActsOnThe21stUpdate) {
    key[KEY_J] = 1;
    // These 20 updates only count keyDelay from 20 to 0; J is handled on the 21st.
    updates(20);
    ASSERT_FALSE(runningIsCurrent());
    EXPECT_EQ(menu().keyDelay, 0);
    currentState->update();
    EXPECT_TRUE(runningIsCurrent());
    key[KEY_J] = 0;
}

TEST_F(MenuScreenTest, StartGameEmptiesTheBufferButNotTheKeyArray) {
    menu().keyDelay = 0;
    key[KEY_K] = 1;
    // 'x' goes into Allegro's keyboard buffer; starting the game empties that buffer while
    // key[KEY_K] stays set.
    simulate_keypress('x');
    currentState->update();
    ASSERT_TRUE(runningIsCurrent());
    EXPECT_FALSE(keypressed());
    EXPECT_TRUE(key[KEY_K]);
    key[KEY_K] = 0;
}

TEST_F(MenuScreenTest, DownAndJOnStartGameToggleTheModeInOneUpdate) {
    menu().keyDelay = 0;
    key[KEY_DOWN] = 1;
    key[KEY_J] = 1;
    // In one update Down first moves the selection to the mode item, then J acts on that item,
    // toggling the mode and setting the delay to 15.
    currentState->update();
    key[KEY_DOWN] = 0;
    key[KEY_J] = 0;
    EXPECT_EQ(menu().selected, 1u);
    EXPECT_EQ(menu().mode, 1);
    EXPECT_EQ(game->userData.randomMode, 1);
    EXPECT_EQ(menu().keyDelay, 15);
}

struct SelectionCase {
    uint32_t from;
    bool up;
    bool down;
    uint32_t to;
    int delay;
};

void PrintTo(const SelectionCase& c, std::ostream* out) {
    *out << "from " << c.from << (c.up ? " up" : "") << (c.down ? " down" : "");
}

class MenuSelectionTest : public MenuScreenTest,
                          public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(MenuSelectionTest, UpAndDownMoveWithinTheItems) {
    const SelectionCase& c = GetParam();
    menu().keyDelay = 0;
    menu().selected = c.from;
    key[KEY_UP] = c.up;
    key[KEY_DOWN] = c.down;
    currentState->update();
    EXPECT_EQ(menu().selected, c.to);
    EXPECT_EQ(menu().keyDelay, c.delay);
}

// The cases fit Up being applied before Down, each clamped to items 0 to 2. From 2 with both held,
// Up gives 1 and Down gives 2 again. A key that moves nothing leaves the delay at 0, and any move
// sets it to 15.
INSTANTIATE_TEST_SUITE_P(
    Moves, MenuSelectionTest,
    ::testing::Values(SelectionCase{0, true, false, 0, 0}, SelectionCase{2, false, true, 2, 0},
                      SelectionCase{1, true, false, 0, 15}, SelectionCase{1, false, true, 2, 15},
                      SelectionCase{0, true, true, 1, 15}, SelectionCase{1, true, true, 1, 15},
                      SelectionCase{2, true, true, 2, 15}));

TEST_F(MenuScreenTest, JHeldOnModeTogglesEvery16Updates) {
    menu().keyDelay = 0;
    menu().selected = 1;
    key[KEY_J] = 1;
    std::vector<int> toggledAt;
    uint8_t mode = menu().mode;
    for (int u = 1; u <= 48; ++u) {
        currentState->update();
        if (menu().mode != mode) {
            toggledAt.push_back(u);
            mode = menu().mode;
        }
    }
    key[KEY_J] = 0;
    // Each toggle sets the delay to 15, which the next 15 updates count down, so J acts every 16
    // updates: 1, 17, 33.
    EXPECT_EQ(toggledAt, (std::vector<int>{1, 17, 33}));
    EXPECT_EQ(game->userData.randomMode, menu().mode);
}

TEST_F(MenuScreenTest, ExitDrawsOnceMoreThenTheGameWritesTheTable) {
    menu().keyDelay = 0;
    menu().selected = 2;
    key[KEY_J] = 1;
    // The pass that takes Exit clears running, yet it still draws and flips, so the window shows
    // the menu.
    pass();
    key[KEY_J] = 0;
    EXPECT_EQ(running, 0);
    EXPECT_TRUE(test_game::showsText(screen, "KRAMBOLT", 224, 32, -1));
    EXPECT_TRUE(test_game::showsText(screen, "Exit", 168, 328, -1));

    game.reset();
    EXPECT_EQ(currentState, nullptr);
    std::ifstream in(scratch.path() + "/user.bin", std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(bytes.size(), 250u);
    EXPECT_EQ(std::string(bytes.data()), "Krambolt");
    // 2500 is 9 * 256 + 196, so byte 17 holds 196 and byte 18 holds 9.
    EXPECT_EQ(static_cast<unsigned char>(bytes[17]), 2500 & 0xFF);
    EXPECT_EQ(static_cast<unsigned char>(bytes[18]), 2500 >> 8);
}

struct ItemsCase {
    uint32_t selected;
    uint8_t mode;
    int startColour;
    int modeColour;
    int exitColour;
    const char* modeText;
    int modeTextColour;
};

void PrintTo(const ItemsCase& c, std::ostream* out) {
    *out << "selected " << c.selected << " mode " << static_cast<int>(c.mode);
}

class MenuDrawTest : public MenuScreenTest, public ::testing::WithParamInterface<ItemsCase> {};

TEST_P(MenuDrawTest, HighlightsTheSelectedItem) {
    const ItemsCase& c = GetParam();
    menu().selected = c.selected;
    menu().mode = c.mode;
    clear_bitmap(backBuffer);
    currentState->draw();
    EXPECT_TRUE(test_game::showsText(backBuffer, "KRAMBOLT", 224, 32, -1));
    EXPECT_TRUE(test_game::showsText(backBuffer, "v1.1", 512 - 32, 512, 0x888888));
    EXPECT_TRUE(test_game::showsText(backBuffer, "Start game", 168, 298, c.startColour));
    EXPECT_TRUE(test_game::showsText(backBuffer, "Mode:", 168, 312, c.modeColour));
    EXPECT_TRUE(test_game::showsText(backBuffer, "Exit", 168, 328, c.exitColour));
    EXPECT_TRUE(test_game::showsText(backBuffer, c.modeText, 208, 312, c.modeTextColour));
}

INSTANTIATE_TEST_SUITE_P(
    Items, MenuDrawTest,
    ::testing::Values(ItemsCase{0, 0, -1, 0x445566, 0x445566, "Linear", 0x770000},
                      ItemsCase{1, 1, 0x445566, -1, 0x445566, "Random", 0xFF0000},
                      ItemsCase{2, 0, 0x445566, 0x445566, -1, "Linear", 0x770000}));

TEST_F(MenuScreenTest, HighScoreBoxShowsTheBestAtTheTop) {
    // Entry 9 gets a score past 2^32, and the test expects it on the top row as Krambolt with 7.
    game->userData.entryAt(9).score = 0x100000000ull + 7;
    clear_bitmap(backBuffer);
    game->drawHighScores();
    EXPECT_EQ(test_media::pixel(backBuffer, 128, 104), 0xFFFFFFu);
    EXPECT_EQ(test_media::pixel(backBuffer, 376, 280), 0xFFFFFFu);
    EXPECT_EQ(test_media::pixel(backBuffer, 130, 106), 0u);
    EXPECT_TRUE(test_game::showsText(backBuffer, "Krambolt", 275 - 64, 112, -1));
    EXPECT_TRUE(test_game::showsText(backBuffer, "7", 360 - 8, 112, -1)) << "the low 32 bits";
    // Scores are right-aligned to x 360 as ten 8-pixel digits: 250 starts at 336, and its seven
    // leading zeros start at 280 in the dim 0x445566.
    EXPECT_TRUE(test_game::showsText(backBuffer, "250", 360 - 24, 256, -1));
    EXPECT_TRUE(test_game::showsText(backBuffer, "0000000", 360 - 80, 256, 0x445566));
}

} // namespace
