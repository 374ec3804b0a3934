#pragma once

// A whole Game for tests: read from a scratch "maps.bin" with the menu as its first screen, a
// memory bitmap standing in for the window that flip shows frames on, and the test keyboard.

#include "game.h"
#include "test_maps.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class Player;
class State_GameRunning;

namespace test_game {

// True when the 8-pixel-high band of the text at (x, y) on the bitmap is exactly what the font
// draws for the text in that colour on a black background.
bool showsText(BITMAP* bitmap, const std::string& text, int x, int y, int colour);

class GameTest : public ::testing::Test {
protected:
    GameTest();
    ~GameTest() override;

    // Writes the maps as "maps.bin" and constructs the Game in the scratch directory.
    void startGame(const std::vector<test_maps::MapCells>& maps);

    // "Start game" without the menu's pause: a running screen installed through setState.
    State_GameRunning* startRunning();

    // One pass of the main loop with a tick pending: one update, one draw, one frame shown.
    void pass();

    // The grid cell (x, y) of the level being played.
    int8_t& cell(int x, int y);

    Player& player();

    BITMAP* window = nullptr;
    test_maps::ScratchDir scratch; // outlives the game, which writes "user.bin" into it
    std::unique_ptr<Game> game;
};

} // namespace test_game
