/*
 * Runs the frame loop: the timer callback counts ticks, and each frame step with any pending
 * updates and draws the current screen once.
 */
#include "main_loop.h"

#include "media.h"
#include "state.h"

State* currentState = nullptr;
uint8_t running = 0;
std::atomic<int32_t> tickCount{0};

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

void onTick() {
    tickCount.fetch_add(1);
}
END_OF_FUNCTION(onTick)
