#pragma once

// Allegro for tests: SYSTEM_NONE, 32-bit memory bitmaps and an in-memory datafile that follows
// the game's asset table. Set up once per test process; every test may rely on it.

#include <allegro.h>

#include <cstdint>

namespace test_media {

// Colour of tile variant v of kind k in the test tile sheet: every 16 x 16 cell is one
// solid colour, so a drawn cell tells which row and column it came from.
uint32_t tileColour(int kind, int variant);

// Colour of the opaque pixels of sprite index i (1..10); every sprite has a magenta
// (mask) top-left pixel and is otherwise this colour.
uint32_t spriteColour(int index);

// Clears the back buffer and the level layer to black.
void clearBitmaps();

// Reads a pixel of the back buffer or the level layer as 0xRRGGBB.
uint32_t pixel(BITMAP* bitmap, int x, int y);

} // namespace test_media
