#pragma once

#include "state.h"

#include <cstdint>

// The first screen of every run and the one every game returns to.
class State_GameMenu : public State {
public:
    explicit State_GameMenu(Game* game);
    void update() override;
    void draw() override;
    void drawItems(uint32_t selection);

    uint8_t keyDelay;
    uint32_t selected; // 0 "Start game", 1 "Mode:", 2 "Exit"
    uint8_t mode;      // 0 Linear, 1 Random
};
