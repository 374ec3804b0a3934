/*
 * Runs one update and one drawing of a level in play; the level timer stops counting at -1.
 */
#include "running_level.h"

#include "draw.h"
#include "game.h"

void updateRunningLevel(Game& game) {
    if (levelTimer >= 0) {
        --levelTimer;
    }
    game.update();
}

void drawRunningLevel(Game& game, int levelNumber) {
    drawLevelLayer();
    game.drawActors();
    game.drawLivesAndScore();
    drawTimer();
    drawLevelNumber(levelNumber);
}
