/*
 * Shows the title menu and moves its selection with the arrow keys, with a countdown between
 * accepted presses. J or K confirms the selection, which starts a game, flips the play mode or
 * stops the main loop.
 */
#include "state_game_menu.h"

#include "draw.h"
#include "game.h"
#include "main_loop.h"
#include "state_game_running.h"

#include <allegro.h>

namespace {

const uint8_t kFirstKeyDelay = 20;
const uint8_t kKeyDelay = 15;
const int kItemColour = 0x445566;

int itemColour(uint32_t selection, uint32_t item) {
    // The selected item is drawn with -1 and the others in a dim fixed colour.
    return selection == item ? -1 : kItemColour;
}

} // namespace

State_GameMenu::State_GameMenu(Game* game)
    : State(game), keyDelay(kFirstKeyDelay), selected(0), mode(game->userData.randomMode) {}

void State_GameMenu::update() {
    // Keys are ignored for the first 20 updates, and then for 15 updates after each accepted
    // action.
    if (keyDelay > 0) {
        --keyDelay;
        return;
    }
    // Up and Down held together in one update cancel each other out.
    if (key[KEY_UP] && selected > 0) {
        --selected;
        keyDelay = kKeyDelay;
    }
    if (key[KEY_DOWN] && selected < 2) {
        ++selected;
        keyDelay = kKeyDelay;
    }
    if (!key[KEY_J] && !key[KEY_K]) {
        return;
    }
    keyDelay = kKeyDelay;
    switch (selected) {
    case 0:
        // Waits, then drops the key presses buffered so far, before the running game is made.
        rest(500);
        clear_keybuf();
        // setState deletes this menu: nothing of it may be touched afterwards.
        game->setState(new State_GameRunning(game));
        return;
    case 1:
        // The mode is kept in the shared user data so that a later menu starts with it. It is not
        // saved to the file.
        mode ^= 1;
        game->userData.randomMode = mode;
        return;
    default:
        running = 0;
        return;
    }
}

void State_GameMenu::draw() {
    drawText("KRAMBOLT", 256, 32, -1, 2);
    drawText("v1.1", 512, 512, 0x888888, 1);
    game->drawHighScores();
    drawItems(selected);
}

void State_GameMenu::drawItems(uint32_t selection) {
    drawText("Start game", 168, 298, itemColour(selection, 0), 0);
    drawText("Mode:", 168, 312, itemColour(selection, 1), 0);
    drawText("Exit", 168, 328, itemColour(selection, 2), 0);
    drawText(mode == 0 ? "Linear" : "Random", 208, 312, selection == 1 ? 0xFF0000 : 0x770000, 0);
}
