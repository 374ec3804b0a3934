#pragma once

#include <cstdint>
#include <string>

// Every drawing into the back buffer and the level layer goes through these helpers: they note
// where they draw, and flip compares only those parts of a frame with the window's picture.

// Level time left in hundredths of a second (one unit per update).
extern int32_t levelTimer;

void drawBox(int x, int y, int w, int h, int colour);
void drawTile(int x, int y, int kind);
void drawLevelLayer();
void clearLevelLayer();
void drawAssetSprite(int x, int y, int index);
void playAssetSample(int index);
void drawLevelNumber(int level);
void drawText(const char* text, int x, int y, int colour, int align);
void drawScore(int x, int y, uint32_t value);
void drawTimer();

// The level time t as drawTimer shows it: minutes, a blinking colon, two-digit seconds.
std::string timerText(int32_t t);
