#pragma once

#include <allegro.h>

// What the game does with a loaded datafile, on the drawing bitmaps of media.h: the table check,
// then the font and palette taken as the set-up takes them, every character drawn as the game's
// texts are, every tile kind, every sprite and every sample. False, with nothing drawn, when the
// datafile does not follow the table. Allegro's font is given back afterwards.
bool useAsTheGameDoes(DATAFILE* data);
