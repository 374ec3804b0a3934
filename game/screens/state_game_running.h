#pragma once

#include "state.h"

#include <cstdint>

// The screen of a game in progress.
class State_GameRunning : public State {
public:
    explicit State_GameRunning(Game* game);
    ~State_GameRunning() override;
    void update() override;
    void draw() override;

    uint8_t position;   // levels completed in this game, modulo levelCount
    uint8_t levelCount; // maps in the set, taken when the game starts
};
