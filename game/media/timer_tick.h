#pragma once

#include <atomic>
#include <cstdint>

// The 10 ms timer that paces the main loop. The media set-up installs it; the main loop
// consumes its ticks.
extern std::atomic<int32_t> tickCount; // timer ticks not yet consumed

// Timer callback, every 10 ms on Allegro's timer thread.
void onTick();
