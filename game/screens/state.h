#pragma once

class Game;

// A screen of the game: the menu or a running game.
class State {
public:
    explicit State(Game* game) : game(game) {}
    virtual ~State() = default;
    virtual void update() = 0;
    virtual void draw() = 0;

    Game* game;
};
