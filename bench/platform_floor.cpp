// The platform floor: the game's own Allegro set-up and main loop, with a screen that draws
// nothing. What this costs, the game cannot go below; bench/cpu_use.sh sets the game beside it.
#include "main_loop.h"
#include "media.h"
#include "state.h"

#include <allegro.h>

#include <cstdlib>
#include <ctime>

namespace {

class EmptyScreen : public State {
public:
    EmptyScreen() : State(nullptr) {}
    void update() override {}
    void draw() override {}
};

} // namespace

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
