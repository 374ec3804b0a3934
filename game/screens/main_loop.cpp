#include "main_loop.h"

#include "media.h"
#include "state.h"

State* currentState = nullptr;
uint8_t running = 0;

void frameStep() {
    if (tickCount.load() == 0) {
        rest(1);
        return;
    }
    currentState->update();
    State* screen = currentState; // the update may have replaced the screen
    tickCount.store(0);
    screen->draw();
    flip();
}
