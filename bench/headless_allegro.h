#pragma once

#include <allegro.h>

// The game's drawing world without a display: Allegro on its SYSTEM_NONE driver, 32-bit memory
// bitmaps for the back buffer, the level layer and the screen, and the build's "assets.dat"
// with its font, so that frames cost what they cost in the game apart from the final transfer
// to the window.
class HeadlessAllegro {
public:
    HeadlessAllegro();
    ~HeadlessAllegro();
    HeadlessAllegro(const HeadlessAllegro&) = delete;
    HeadlessAllegro& operator=(const HeadlessAllegro&) = delete;

    // False when Allegro or the datafile could not be set up; the reason is in error().
    bool ok() const { return m_error == nullptr; }
    const char* error() const { return m_error; }

private:
    const char* m_error = nullptr;
    FONT* m_builtInFont = nullptr;
};
