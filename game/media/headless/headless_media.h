#pragma once

#include "stand_in_assets.h"

#include <allegro.h>

#include <memory>
#include <string>

// The game's drawing without a window, for the tests, tools and benchmarks: Allegro on its
// SYSTEM_NONE driver in 32-bit colour with the window's pixel layout, the back buffer and the
// level layer made as Media makes them, and a datafile taken as Media takes it, with its font and
// palette. Allegro is shut down again at the end.
class HeadlessMedia {
public:
    // With plain stand-ins for the datafile's objects.
    HeadlessMedia();
    // With the datafile at assetsPath, under the game's password.
    explicit HeadlessMedia(const std::string& assetsPath);
    // With the objects that makeAssets makes once Allegro is set up; they stay the caller's.
    explicit HeadlessMedia(DATAFILE* (*makeAssets)());
    ~HeadlessMedia();
    HeadlessMedia(const HeadlessMedia&) = delete;
    HeadlessMedia& operator=(const HeadlessMedia&) = delete;

    // False when Allegro, the bitmaps or the datafile could not be set up; error() says which.
    bool ok() const { return m_error.empty(); }
    const std::string& error() const { return m_error; }

private:
    bool start();
    void take(DATAFILE* objects);

    std::string m_error;
    std::unique_ptr<StandInAssets> m_standIns;
    DATAFILE* m_loaded = nullptr;
    FONT* m_allegroFont = nullptr;
};
