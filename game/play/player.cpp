#include "player.h"

#include "draw.h"
#include "game.h"
#include "media.h"
#include "tile_kind.h"

#include <allegro.h>

Player::Player(Game* game)
    : game(game), dx(0), dy(0), steps(0), facing(0), frame(0), x(0), y(0), alive(1), lives(3),
      score(0) {}

Player::~Player() {}

void Player::draw() {
    drawAssetSprite(x, y, ASSET_PLAYER + facing + frame / 4);
}

void Player::update() {
    MapSet& mapSet = game->mapSet;
    // The enemies move after the player and chase this position, the one before the step.
    mapSet.playerX = x;
    mapSet.playerY = y;
    mapSet.markScent(x, y);
    if (step()) {
        return;
    }
    pickUpOrCrush();
    if (fall()) {
        return;
    }
    // Every held key acts; a later unblocked move replaces an earlier one, and the digs use the
    // position at the start of the update, which a move changes only from the next step on.
    if (key[KEY_UP]) {
        facing = 4;
        move(0, -1);
    }
    if (key[KEY_DOWN]) {
        facing = 4;
        move(0, 1);
    }
    if (key[KEY_LEFT]) {
        facing = 0;
        move(-1, 0);
    }
    if (key[KEY_RIGHT]) {
        facing = 2;
        move(1, 0);
    }
    if (key[KEY_J]) {
        dig(0);
        facing = 0;
    }
    if (key[KEY_K]) {
        dig(1);
        facing = 2;
    }
}

bool Player::step() {
    if (steps == 0) {
        return false;
    }
    frame = static_cast<int8_t>((frame + 1) % 8);
    x = static_cast<int16_t>(x + dx);
    y = static_cast<int16_t>(y + dy);
    --steps;
    return true;
}

void Player::move(int16_t dx, int16_t dy) {
    const MapSet& mapSet = game->mapSet;
    int target = mapSet.tileAt((x + 16 * dx) / 16, (y + 16 * dy) / 16);
    if (target == Brick) {
        return;
    }
    int here = mapSet.tileAt(x / 16, y / 16);
    int below = mapSet.tileAt(x / 16, y / 16 + 1);
    // A refused climb still starts a move: the player stands still for its 16 updates.
    if (dy == -1 && here != Ladder) {
        dy = 0;
    }
    if (dy == 1 && below != Ladder && here != Ladder && here != Rope) {
        dy = 0;
    }
    if (target == Rope) {
        facing = 4;
    }
    this->dx = dx;
    this->dy = dy;
    steps = 16;
}

bool Player::fall() {
    MapSet& mapSet = game->mapSet;
    if (y >= 496) {
        // Row 31 cannot be stood on: the player comes back from above the grid.
        y = -16;
        mapSet.clearScent();
    }
    int here = mapSet.tileAt(x / 16, y / 16);
    int below = mapSet.tileAt(x / 16, y / 16 + 1);
    if (here == Ladder || here == Rope || below == Brick || below == Ladder) {
        return false;
    }
    y = static_cast<int16_t>(y + 8);
    facing = 4;
    return true;
}

void Player::pickUpOrCrush() {
    MapSet& mapSet = game->mapSet;
    int cellX = x / 16;
    int cellY = y / 16;
    int here = mapSet.tileAt(cellX, cellY);
    if (here == Gold) {
        mapSet.clearCell(cellX, cellY);
        --mapSet.goldLeft;
        score += 10;
        playAssetSample(SFX_GOLD);
    } else if (here == Brick) {
        alive = 0;
    }
}

void Player::dig(int side) {
    MapSet& mapSet = game->mapSet;
    int targetX = x / 16 + 2 * side - 1;
    int targetY = y / 16 + 1;
    if (mapSet.tileAt(targetX, targetY) != Brick) {
        return;
    }
    // Outside the grid the target reads as brick: the sample plays, and the level set ignores
    // the cell.
    playAssetSample(SFX_DIG);
    mapSet.clearCell(targetX, targetY);
    mapSet.queueHole(targetX, targetY);
}

void Player::reset(int16_t x, int16_t y) {
    this->x = x;
    this->y = y;
    steps = 0;
    facing = 0;
    alive = 1;
}
