/*
 * Play rules of Game: starting a level, an update of player and enemies with crush bonuses, life
 * loss, and drawing the actors and status row. startLevel deletes the old enemies and makes one
 * per spawn point, emptying mapSet.spawns; update runs the player before every enemy, then the
 * refill tick.
 */
#include "draw.h"
#include "enemy.h"
#include "game.h"
#include "media.h"
#include "player.h"

#include <allegro.h>

#include <cstdlib>

namespace {

const int32_t kLevelTime = 12000;
const int32_t kFirstCrushBonus = 15;
const int32_t kFurtherCrushBonus = 5;

void deleteEnemies(std::vector<Enemy*>& enemies) {
    for (Enemy* enemy : enemies) {
        delete enemy;
    }
    enemies.clear();
}

} // namespace

uint8_t Game::shuffleAndCount() {
    mapSet.shuffleOrder();
    return mapSet.mapCount;
}

void Game::createPlayer() {
    // A second player before clearActors ends the program.
    if (player) {
        allegro_message("Error creating player");
        std::exit(1);
    }
    player = new Player(this);
}

void Game::startLevel(int position) {
    levelTimer = kLevelTime;
    deleteEnemies(enemies);
    mapSet.loadLevel(position, userData.randomMode);
    player->reset(mapSet.startX, mapSet.startY);
    // Each spawn point is taken from the front and removed, so the enemies follow spawn order and
    // the list ends empty.
    while (!mapSet.spawns.empty()) {
        Enemy* enemy = new Enemy(this);
        enemies.push_back(enemy);
        const SpawnPoint& spawn = mapSet.spawns.front();
        enemy->reset(spawn.x, spawn.y);
        mapSet.spawns.pop_front();
    }
}

void Game::update() {
    if (!player) {
        return;
    }
    player->update();
    // Each crush in one update pays 5 more than the one before: three crushes give 15 + 20 + 25 =
    // 60.
    int32_t bonus = kFirstCrushBonus;
    for (Enemy* enemy : enemies) {
        enemy->update();
        if (enemy->touched) {
            player->alive = 0;
        }
        if (enemy->respawnTimer == 255) { // crushed in this very update
            player->score += bonus;
            bonus += kFurtherCrushBonus;
        }
    }
    mapSet.refillTick();
}

bool Game::loseLifeIfDead() {
    if (player->alive) {
        return false;
    }
    // Only decrements; alive is set again by player->reset in startLevel.
    --player->lives;
    return true;
}

int Game::lives() const {
    return player->lives;
}

int Game::goldLeft() const {
    return mapSet.goldLeft;
}

void Game::drawActors() {
    if (!player) {
        return;
    }
    player->draw();
    for (Enemy* enemy : enemies) {
        enemy->draw();
    }
}

void Game::drawLivesAndScore() {
    drawScore(80, 513, static_cast<uint32_t>(player->score));
    // The first icon lands just beyond the right edge: one life fewer shows than is left.
    for (int i = 0; i < player->lives; ++i) {
        drawAssetSprite(512 - 16 * i, 512, ASSET_PLAYER);
    }
}

void Game::clearActors() {
    delete player;
    player = nullptr;
    deleteEnemies(enemies);
}
