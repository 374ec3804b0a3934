#pragma once

#include "media.h"

#include <allegro.h>

// Plain objects in the place of the datafile's, enough for the game's drawing and sound calls:
// grey tiles, white sprites, silent samples and Allegro's own font. Allegro must be set up.
class StandInAssets {
public:
    StandInAssets();
    ~StandInAssets();
    StandInAssets(const StandInAssets&) = delete;
    StandInAssets& operator=(const StandInAssets&) = delete;

    DATAFILE* objects() { return m_objects; }

private:
    DATAFILE m_objects[ASSET_COUNT + 1] = {};
    PALETTE m_palette = {};
};
