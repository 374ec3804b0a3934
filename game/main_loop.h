#pragma once

#include <atomic>
#include <cstdint>

class State;

extern State* currentState;            // the current screen, owned through this pointer
extern uint8_t running;                // the main loop runs while this is non-zero
extern std::atomic<int32_t> tickCount; // timer ticks not yet consumed

// One pass of the main loop: at most one update and one draw, however many ticks are pending.
void frameStep();

// Timer callback, every 10 ms on Allegro's timer thread.
void onTick();
