#pragma once

#include <cstdint>

class Game;

enum Direction {
    Up = 1,
    Down = 2,
    Left = 3,
    Right = 4,
};

// A figure that follows the player's scent; crushed by a closing hole, it comes back later.
class Enemy {
public:
    explicit Enemy(Game* game);
    ~Enemy();

    void reset(int16_t x, int16_t y);
    void update();
    void draw();
    bool step();
    void move(int16_t dx, int16_t dy);
    bool fall();
    void decideDirection();
    void checkTrapped();

    Game* game;
    int16_t dx;
    int16_t dy;
    uint8_t steps;
    int32_t dir;
    uint8_t decide;
    uint8_t frame;
    uint8_t respawnTimer;
    uint8_t touched;
    int16_t x;
    int16_t y;
};
