#pragma once

#include <string>

// Allegro without a display for the build-time tools and tests: SYSTEM_NONE, 32-bit memory
// bitmaps for the back buffer and the level layer, and a datafile for the game's drawing and
// samples: the built "assets.dat" when a path is given, otherwise plain stand-in objects.
class HeadlessMedia {
public:
    explicit HeadlessMedia(const std::string& assetsPath = std::string());
    ~HeadlessMedia();
    HeadlessMedia(const HeadlessMedia&) = delete;
    HeadlessMedia& operator=(const HeadlessMedia&) = delete;

    bool ok() const { return ready; }

private:
    void makeStandInAssets();

    bool ready = false;
    bool loaded = false;
};
