/*
 * Owns the current state and the player: a game starts in the game menu, and setState deletes the
 * old state before taking the next.
 */
#include "game.h"

#include "main_loop.h"
#include "player.h"
#include "state.h"
#include "state_game_menu.h"

Game::Game() : mapSet(), enemies(), userData(), player(nullptr) {
    currentState = new State_GameMenu(this);
    running = 1;
}

Game::~Game() {
    if (currentState) {
        delete currentState;
        currentState = nullptr;
    }
    if (player) {
        delete player;
        player = nullptr;
    }
}

void Game::setState(State* next) {
    if (currentState) {
        delete currentState;
    }
    currentState = next;
}
