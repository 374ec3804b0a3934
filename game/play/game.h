#pragma once

#include "map_set.h"
#include "user_data.h"

#include <cstdint>
#include <vector>

class Enemy;
class Player;
class State;

// The one game object of a run: the level set, the enemies, the high-score table and the player.
class Game {
public:
    Game();
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    void setState(State* next);

    // Play operations.
    uint8_t shuffleAndCount();
    void createPlayer();
    void startLevel(int position);
    void update();
    bool loseLifeIfDead();
    int lives() const;
    int goldLeft() const;
    void drawActors();
    void drawLivesAndScore();
    void clearActors();

    // High scores.
    void drawHighScores();
    void enterHighScore();

    MapSet mapSet;
    std::vector<Enemy*> enemies; // not owned by the vector: startLevel and clearActors delete them
    UserData userData;
    Player* player;
};
