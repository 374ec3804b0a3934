/*
 * Counts 10 ms ticks atomically; the main loop consumes them.
 */
#include "timer_tick.h"

#include <allegro.h>

std::atomic<int32_t> tickCount{0};

void onTick() {
    tickCount.fetch_add(1);
}
END_OF_FUNCTION(onTick)
