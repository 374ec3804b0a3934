/*
 * Creates the back buffer and the level layer in black and sizes drawnAreas after them. Destroying
 * them first drops the window picture and the score images.
 */
#include "drawn_areas.h"
#include "media.h"
#include "score_images.h"

BITMAP* backBuffer = nullptr;
BITMAP* levelLayer = nullptr;

bool makeDrawingBitmaps() {
    destroyDrawingBitmaps();
    backBuffer = create_bitmap(kWindowWidth, kWindowHeight);
    levelLayer = create_bitmap(kWindowWidth, kPlayfieldHeight);
    // On failure one bitmap may still exist; it stays until the next make or destroy.
    if (!backBuffer || !levelLayer) {
        return false;
    }
    // Allegro leaves a new bitmap's pixels as the memory held them.
    clear_bitmap(backBuffer);
    clear_bitmap(levelLayer);
    drawnAreas = DrawnAreas(backBuffer->w, backBuffer->h, levelLayer->h);
    return true;
}

void destroyDrawingBitmaps() {
    windowPictureLost();
    scoreImages.release();
    for (BITMAP** bitmap : {&backBuffer, &levelLayer}) {
        if (*bitmap) {
            destroy_bitmap(*bitmap);
            *bitmap = nullptr;
        }
    }
}
