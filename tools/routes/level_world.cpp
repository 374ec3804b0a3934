#include "level_world.h"

#include "draw.h"
#include "enemy.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

LevelWorld::LevelWorld(const std::vector<uint8_t>& mapFile) {
    std::error_code failed;
    previous = std::filesystem::current_path(failed).string();
    char pattern[] = "/tmp/krambolt-routes-XXXXXX";
    if (failed || !mkdtemp(pattern)) {
        return;
    }
    dir = pattern;
    std::FILE* out = std::fopen((dir + "/maps.bin").c_str(), "wb");
    bool written = out && std::fwrite(mapFile.data(), 1, mapFile.size(), out) == mapFile.size();
    written = out && std::fclose(out) == 0 && written;
    std::filesystem::current_path(dir, failed);
    if (!written || failed) {
        return;
    }
    // The reader ends the process on a file it refuses, as the game does.
    game = std::make_unique<Game>();
    game->createPlayer();
}

LevelWorld::~LevelWorld() {
    if (game) {
        game->clearActors();
        game.reset(); // writes "user.bin" into the scratch directory
    }
    std::error_code ignored;
    if (!previous.empty()) {
        std::filesystem::current_path(previous, ignored);
    }
    if (!dir.empty()) {
        std::filesystem::remove_all(dir, ignored);
    }
}

void LevelWorld::startLevel(int position, bool withEnemies) {
    game->userData.randomMode = 0;
    game->startLevel(position);
    if (!withEnemies) {
        for (Enemy* enemy : game->enemies) {
            delete enemy;
        }
        game->enemies.clear();
    }
}

void LevelWorld::update() {
    if (levelTimer >= 0) {
        --levelTimer;
    }
    game->update();
}
