// Benchmarks of the game's code, on Allegro's SYSTEM_NONE driver with the build's data files.

#include "headless_media.h"
#include "headless_window.h"
#include "shipped_data.h"
#include "tick_share.h"

#include <cstdio>

int main(int argc, char** argv) {
    // Frames cost what they cost in the game apart from the final transfer to the window.
    HeadlessMedia media(shippedDataPath("assets.dat"));
    HeadlessWindow window;
    if (!media.ok() || !window.bitmap()) {
        std::fprintf(stderr, "game_bench: %s\n",
                     media.ok() ? "cannot create the window's bitmap" : media.error().c_str());
        return 1;
    }
    return runBenchmarks(argc, argv);
}
