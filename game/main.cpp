#include "game.h"
#include "main_loop.h"
#include "media.h"

#include <allegro.h>

#include <cstdlib>
#include <ctime>

int main(int, char**) {
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    Media media;
    Game game; // destroyed before the media: it writes "user.bin" on the way out
    while (running) {
        frameStep();
    }
    return 0;
}
END_OF_MAIN()
