/*
 * Gives each test a whole game running on memory bitmaps. The constructor points Allegro's
 * `screen` at a 512 x 528 window bitmap and resets the keyboard and media. `startGame` writes the
 * maps before it constructs the Game, so the Game finds "maps.bin" when it reads it. The
 * destructor releases the game before it resets the keyboard and the tick count and destroys the
 * window.
 */
#include "test_game.h"

#include "main_loop.h"
#include "media.h"
#include "player.h"
#include "state_game_running.h"
#include "test_keyboard.h"
#include "test_media.h"

namespace test_game {

// Draws the text alone into a fresh bitmap and compares it pixel by pixel, stopping at the first
// mismatch. Empty text always counts as shown.
bool showsText(BITMAP* bitmap, const std::string& text, int x, int y, int colour) {
    if (text.empty()) {
        return true;
    }
    int width = text_length(font, text.c_str());
    int height = text_height(font);
    BITMAP* expected = create_bitmap(width, height);
    clear_bitmap(expected);
    // A background of -1 draws no background, so the cleared black stays around the glyphs, as on
    // a black screen.
    textout_ex(expected, font, text.c_str(), 0, 0, colour, -1);
    bool same = true;
    for (int dy = 0; dy < height && same; ++dy) {
        for (int dx = 0; dx < width && same; ++dx) {
            same = test_media::pixel(bitmap, x + dx, y + dy) == test_media::pixel(expected, dx, dy);
        }
    }
    destroy_bitmap(expected);
    return same;
}

GameTest::GameTest() {
    test_keyboard::install();
    test_keyboard::reset();
    window = create_bitmap(512, 528);
    clear_bitmap(window);
    screen = window;
    windowPictureLost();
    test_media::clearBitmaps();
}

GameTest::~GameTest() {
    game.reset();
    test_keyboard::reset();
    tickCount.store(0);
    screen = nullptr;
    destroy_bitmap(window);
}

void GameTest::startGame(const std::vector<test_maps::MapCells>& maps) {
    scratch.writeMaps(maps);
    game = std::make_unique<Game>();
}

State_GameRunning* GameTest::startRunning() {
    auto* runningScreen = new State_GameRunning(game.get());
    game->setState(runningScreen);
    return runningScreen;
}

void GameTest::pass() {
    // A pending tick count of 1 is what lets `frameStep` run exactly one update before it draws.
    tickCount.store(1);
    frameStep();
}

int8_t& GameTest::cell(int x, int y) {
    // This uses the same column-major layout as MapCells; for example, `cell(2, 5)` is index 2 *
    // 32 + 5 = 69.
    return game->mapSet.grid[x * 32 + y];
}

Player& GameTest::player() {
    return *game->player;
}

} // namespace test_game
