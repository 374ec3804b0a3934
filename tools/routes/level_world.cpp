#include "level_world.h"

#include "enemy.h"
#include "media.h"
#include "running_level.h"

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
    // Nobody looks at the frames drawn here: clipped to one pixel, drawing them costs next to
    // nothing and still does all it does to play.
    set_clip_rect(backBuffer, 0, 0, 0, 0);
}

LevelWorld::~LevelWorld() {
    if (backBuffer) {
        set_clip_rect(backBuffer, 0, 0, backBuffer->w - 1, backBuffer->h - 1);
    }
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
    levelNumber = position + 1;
    if (!withEnemies) {
        for (Enemy* enemy : game->enemies) {
            delete enemy;
        }
        game->enemies.clear();
    }
}

void LevelWorld::update() {
    updateRunningLevel(*game);
    drawRunningLevel(*game, levelNumber);
}
