#include "state_game_running.h"

#include "draw.h"
#include "game.h"
#include "media.h"
#include "player.h"
#include "running_level.h"
#include "state_game_menu.h"

#include <allegro.h>

#include <cstdlib>
#include <ctime>

namespace {

// One point for every started second left, counted on screen as fast as frames can be shown.
// The actors do not show the score or the time, so both change before the frame is drawn.
void countTimeBonus(Game* game) {
    while (levelTimer > 0) {
        levelTimer -= 100;
        game->player->score += 1;
        drawLevelWithoutNumber(*game);
        flip();
    }
}

} // namespace

State_GameRunning::State_GameRunning(Game* game) : State(game), position(0), levelCount(0) {
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    levelCount = game->shuffleAndCount();
    game->createPlayer();
    game->startLevel(0);
}

State_GameRunning::~State_GameRunning() {
    game->enterHighScore();
    game->clearActors();
}

void State_GameRunning::update() {
    updateRunningLevel(*game);
    if (key[KEY_ESC] || game->lives() == 0) {
        while (key[KEY_ESC]) {
            // Allegro's keyboard thread clears the key once it is released.
        }
        // setState deletes this screen: nothing of it may be touched afterwards.
        game->setState(new State_GameMenu(game));
        return;
    }
    if (game->goldLeft() == 0) {
        countTimeBonus(game);
        ++position;
        if (position == levelCount) {
            position = 0;
        }
        game->startLevel(position);
    }
    if (game->loseLifeIfDead()) {
        draw();
        flip();
        playAssetSample(SFX_DEATH);
        rest(700);
        game->startLevel(position);
    }
}

void State_GameRunning::draw() {
    drawRunningLevel(*game, position + 1);
}
