#pragma once

#include "game.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A real Game in a fresh working directory whose "maps.bin" holds the given map-file bytes,
// with its player created: the levels run through the game's own code, headless. Needs
// HeadlessMedia (or the tests' media) set up first.
class LevelWorld {
public:
    explicit LevelWorld(const std::vector<uint8_t>& mapFile);
    ~LevelWorld();
    LevelWorld(const LevelWorld&) = delete;
    LevelWorld& operator=(const LevelWorld&) = delete;

    bool ok() const { return game != nullptr; }
    Game& play() { return *game; }

    // Game::startLevel in Linear order; without enemies the ones it created are removed again.
    void startLevel(int position, bool withEnemies);
    // One pass of the main loop in the running screen as far as it changes play: the level's
    // update, then its frame (where hidden enemies count down their respawn delay).
    void update();

private:
    std::string dir;
    std::string previous;
    std::unique_ptr<Game> game;
    int levelNumber = 1; // shown in the frame's status row
};
