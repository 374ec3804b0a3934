// The platform floor: the game's own Allegro set-up and main loop, with a screen that draws
// nothing. What this costs, the game cannot go below; bench/cpu_use.sh sets the game beside it.
#include "empty_screen.h"
#include "main_loop.h"
#include "media.h"

#include <allegro.h>

#include <cstdlib>
#include <ctime>

int main(int, char**) {
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    Media media;
    EmptyScreen screen;
    currentState = &screen;
    running = 1;
    while (running) {
        frameStep();
    }
    return 0;
}
END_OF_MAIN()
