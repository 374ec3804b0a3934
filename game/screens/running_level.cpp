/*
 * Runs a level's update and drawing steps in the fixed order shared by the screens that play it.
 */
#include "running_level.h"

#include "draw.h"
#include "game.h"

void updateRunningLevel(Game& game) {
    // The timer stops at -1.
    if (levelTimer >= 0) {
        --levelTimer;
    }
    game.update();
}

void drawRunningLevel(Game& game, int levelNumber) {
    drawLevelWithoutNumber(game);
    drawLevelNumber(levelNumber);
}

void drawLevelWithoutNumber(Game& game) {
    drawLevelLayer();
    game.drawActors();
    game.drawLivesAndScore();
    drawTimer();
}
