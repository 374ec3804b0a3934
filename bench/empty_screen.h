#pragma once

#include "state.h"

// The screen of the platform floor: it neither updates nor draws anything.
class EmptyScreen : public State {
public:
    EmptyScreen() : State(nullptr) {}
    void update() override {}
    void draw() override {}
};
