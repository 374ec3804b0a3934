#pragma once

class Game;

// A running level's share of one pass of the main loop, as the running screen plays it and the
// route tools replay it: the first half of the update, then the frame. The screen handles the
// level's outcome in between.

// The level timer counts down, then the game moves its actors and refills holes.
void updateRunningLevel(Game& game);

// The level layer, the actors and the status row; drawing the enemies also counts down the
// respawn delay of those that are hidden.
void drawRunningLevel(Game& game, int levelNumber);

// The same without the level number: a frame of the time-bonus count.
void drawLevelWithoutNumber(Game& game);
