#pragma once

#include <allegro.h>

// Objects of "assets.dat", by index.
enum AssetIndex {
    ASSET_TILES = 0,
    ASSET_PLAYER = 1,
    ASSET_ENEMY = 7,
    SFX_DEATH = 11,
    SFX_DIG = 12,
    SFX_REFILL = 13,
    SFX_GOLD = 14,
    SFX_TRAPPED = 15,
    ASSET_FONT = 16,
    ASSET_PALETTE = 17,
    ASSET_COUNT = 18,
};

// The window's size: the playfield of 32 x 32 cells of 16 pixels above the status row.
constexpr int kWindowWidth = 512;
constexpr int kWindowHeight = 528;
constexpr int kPlayfieldHeight = 512;

extern BITMAP* backBuffer; // kWindowWidth x kWindowHeight: the playfield above the status row
extern BITMAP* levelLayer; // kWindowWidth x kPlayfieldHeight: the static cells of the current map
extern DATAFILE* assets;

// Makes the back buffer and the level layer anew at the colour depth set, black (flip relies on
// it), with drawnAreas sized after them; false when either cannot be made.
bool makeDrawingBitmaps();
// Releases them; what the window shows is then unknown to flip.
void destroyDrawingBitmaps();

// Allegro set-up in the constructor, release in the destructor; one instance lives in main.
class Media {
public:
    Media();
    ~Media();
    Media(const Media&) = delete;
    Media& operator=(const Media&) = delete;
};

// True when the first ASSET_COUNT objects of data have the types the game reads them as.
bool followsAssetTable(const DATAFILE* data);

// Shows the frame composed on the back buffer and leaves the back buffer black. Only the bands of
// rows that differ from the window's picture are sent to the window, and only what the drawing
// helpers drew in this frame is cleared.
void flip();

// When set, flip calls it with the back buffer once the window shows the frame, before clearing
// it: tests check there what reaches the window.
extern void (*frameShown)(BITMAP* frame);
// When set, flip calls it with the back buffer once it has been cleared.
extern void (*frameCleared)(BITMAP* frame);

// To be called whenever the screen, the back buffer or the level layer is made anew (even at the
// same address): what the window shows is then unknown, and the next flip sends the whole frame
// and clears the whole back buffer.
void windowPictureLost();
