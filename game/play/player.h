#pragma once

#include <cstdint>

class Game;

// The figure the user steers; carries the lives and the score of a game.
class Player {
public:
    explicit Player(Game* game);
    ~Player();

    void draw();
    void update();
    bool step();
    void move(int16_t dx, int16_t dy);
    bool fall();
    void pickUpOrCrush();
    void dig(int side);
    void reset(int16_t x, int16_t y);

    Game* game;
    int16_t dx;
    int16_t dy;
    uint8_t steps;
    int32_t facing; // 0 left, 2 right, 4 climbing, falling or on a rope
    int8_t frame;
    int16_t x;
    int16_t y;
    uint8_t alive;
    int8_t lives;
    int32_t score;
};
