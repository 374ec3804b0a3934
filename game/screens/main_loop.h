#pragma once

#include "timer_tick.h"

#include <cstdint>

class State;

extern State* currentState; // the current screen, owned through this pointer
extern uint8_t running;     // the main loop runs while this is non-zero

// One pass of the main loop: at most one update and one draw, however many ticks are pending.
void frameStep();
