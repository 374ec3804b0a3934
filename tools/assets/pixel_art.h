#pragma once

#include "palette_source.h"
#include "source_file.h"

#include <allegro.h>

#include <array>
#include <string>

constexpr int kTileSize = 16;
constexpr int kTileKinds = 15;   // kinds 1..15, one row each
constexpr int kTileVariants = 4; // columns of the sheet
constexpr int kSpriteCount = 10; // player 1..6, enemy 7..10

// Paints art rows into a 24-bit bitmap at (x, y); palette entry 0 becomes `clearColour`.
void paintArt(const SourceFile& file, const SourceBlock& block, const PaletteSource& palette,
              BITMAP* target, int x, int y, int width, int clearColour);

// The tile sheet from "tiles.txt": for each kind a header "kind K" and 16 rows of the four
// variants side by side. Black stays black.
BITMAP* loadTileSheet(const std::string& path, const PaletteSource& palette);

// The sprites from "sprites.txt": "sprite N..." headers with the images side by side, or
// "mirror N... of M..." for left-right mirrors of earlier ones. Black is the mask colour.
std::array<BITMAP*, kSpriteCount> loadSprites(const std::string& path,
                                              const PaletteSource& palette);
