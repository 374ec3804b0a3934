/*
 * Builds a one-map level around a real Game for the actor tests. The constructor writes the given
 * rows as "maps.bin" in the scratch directory, then makes the Game and loads map 0. Players and
 * enemies are made against that Game. runPlayer drives the player by setting Allegro's global key
 * array phase by phase, and keys are released at construction, after each run and at destruction
 * so that no held key reaches the next test.
 */
#include "actor_world.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace actor_world {

ActorWorld::ActorWorld(const std::vector<std::string>& rows) {
    releaseKeys();
    bool hasStart = std::any_of(rows.begin(), rows.end(), [](const std::string& row) {
        return row.find('P') != std::string::npos;
    });
    EXPECT_TRUE(hasStart) << "a map without a player start ends the process";
    scratch.writeMaps({test_maps::mapFromRows(rows)});
    ownedGame = std::make_unique<Game>();
    ownedGame->mapSet.loadLevel(0, 0);
}

ActorWorld::~ActorWorld() {
    ownedGame->clearActors();
    releaseKeys();
}

Player& ActorWorld::addPlayer(int cellX, int cellY) {
    player = std::make_unique<Player>(ownedGame.get());
    // Cells are 16 pixels wide and high, so cell (2, 3) puts the player at pixel (32, 48).
    player->reset(static_cast<int16_t>(cellX * 16), static_cast<int16_t>(cellY * 16));
    return *player;
}

Enemy& ActorWorld::addEnemy(int x, int y, Direction dir) {
    enemies.push_back(std::make_unique<Enemy>(ownedGame.get()));
    Enemy& enemy = *enemies.back();
    enemy.reset(static_cast<int16_t>(x), static_cast<int16_t>(y));
    enemy.dir = dir;
    return enemy;
}

void ActorWorld::runPlayer(const std::vector<KeyPhase>& phases) {
    for (const KeyPhase& phase : phases) {
        releaseKeys();
        for (int k : phase.keys) {
            key[k] = 1;
        }
        for (int i = 0; i < phase.updates; ++i) {
            player->update();
            // The holes are refilled after every player update, so dug holes close after the same
            // number of updates as in a game.
            ownedGame->mapSet.refillTick();
        }
    }
    releaseKeys();
}

void ActorWorld::setScent(int cellX, int cellY, uint32_t value) {
    // The scent grid is indexed x * 32 + y, like the map cells.
    ownedGame->mapSet.scent[cellX * 32 + cellY] = value;
}

void ActorWorld::publishPlayerAt(int x, int y) {
    ownedGame->mapSet.playerX = static_cast<int16_t>(x);
    ownedGame->mapSet.playerY = static_cast<int16_t>(y);
}

void ActorWorld::releaseKeys() {
    for (int k = 0; k < KEY_MAX; ++k) {
        key[k] = 0;
    }
}

std::vector<std::string> rowsAt(const std::vector<std::pair<int, std::string>>& rows) {
    std::vector<std::string> map(32);
    for (const auto& [y, text] : rows) {
        map[y] = text;
    }
    return map;
}

} // namespace actor_world
