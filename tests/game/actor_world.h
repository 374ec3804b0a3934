#pragma once

// A running level for the actor tests: a real Game in a scratch directory whose "maps.bin" holds
// one map given as text, loaded into the grid, with the actors placed on it and Allegro's key
// array under the test's control.

#include "enemy.h"
#include "game.h"
#include "player.h"
#include "test_maps.h"

#include <memory>
#include <string>
#include <vector>

namespace actor_world {

// Keys held during a number of consecutive updates; every other key is released.
struct KeyPhase {
    std::vector<int> keys;
    int updates;
};

class ActorWorld {
public:
    // The rows must hold a 'P', or the map file would be refused.
    explicit ActorWorld(const std::vector<std::string>& rows);
    ~ActorWorld();
    ActorWorld(const ActorWorld&) = delete;
    ActorWorld& operator=(const ActorWorld&) = delete;

    Game& game() { return *ownedGame; }
    MapSet& mapSet() { return ownedGame->mapSet; }

    // The player, standing on cell (cellX, cellY).
    Player& addPlayer(int cellX, int cellY);
    // An enemy at pixel position (x, y) heading in dir, ready to decide.
    Enemy& addEnemy(int x, int y, Direction dir);

    // Runs the phases; each update is the player's and then the refilling of holes, as in a game
    // without enemies.
    void runPlayer(const std::vector<KeyPhase>& phases);
    void setScent(int cellX, int cellY, uint32_t value);
    void publishPlayerAt(int x, int y);

private:
    static void releaseKeys();

    test_maps::ScratchDir scratch;   // outlives the Game, which writes "user.bin" when it ends
    std::unique_ptr<Game> ownedGame; // actors it owns are removed with Game::clearActors
    std::unique_ptr<Player> player;
    std::vector<std::unique_ptr<Enemy>> enemies;
};

// The rows of a 32-row map, all Empty but the given rows, each put at its row number.
std::vector<std::string> rowsAt(const std::vector<std::pair<int, std::string>>& rows);

} // namespace actor_world
