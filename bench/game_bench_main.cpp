// Benchmarks of the game's code, on Allegro's SYSTEM_NONE driver with the build's data files.

#include "headless_allegro.h"
#include "tick_share.h"

#include <cstdio>

int main(int argc, char** argv) {
    HeadlessAllegro allegro;
    if (!allegro.ok()) {
        std::fprintf(stderr, "game_bench: %s\n", allegro.error());
        return 1;
    }
    return runBenchmarks(argc, argv);
}
