#include "enemy.h"

#include "draw.h"
#include "game.h"
#include "media.h"
#include "tile_kind.h"

#include <cstdlib>

namespace {

// Heads for the player's position; a vertical choice overrides the horizontal one.
int32_t chaseDirection(int32_t dir, int16_t x, int16_t y, int16_t playerX, int16_t playerY,
                       int here, int below) {
    if (playerX < x) {
        dir = Left;
    } else if (playerX > x) {
        dir = Right;
    }
    if (playerY < y && here == Ladder) {
        dir = Up;
    }
    if (playerY > y && (here == Rope || here == Ladder || below == Ladder) && below != Brick) {
        dir = Down;
    }
    return dir;
}

} // namespace

Enemy::Enemy(Game* game)
    : game(game), dx(0), dy(0), steps(0), dir(std::rand() % 2 + Left), decide(1), frame(0),
      respawnTimer(0), touched(0), x(0), y(0) {}

Enemy::~Enemy() {}

void Enemy::reset(int16_t x, int16_t y) {
    this->x = x;
    this->y = y;
    steps = 0;
    decide = 1;
}

void Enemy::update() {
    if (respawnTimer != 0) {
        return;
    }
    const MapSet& mapSet = game->mapSet;
    if ((mapSet.playerX + 8) / 16 == (x + 8) / 16 && (mapSet.playerY + 8) / 16 == (y + 8) / 16) {
        touched = 1;
    }
    if (step()) {
        return;
    }
    decideDirection();
    // A crushed enemy goes on from its respawn point in this same update.
    checkTrapped();
    if (fall()) {
        decide = 1;
        return;
    }
    switch (dir) {
    case Up:
        move(0, -1);
        break;
    case Down:
        move(0, 1);
        break;
    case Left:
        move(-1, 0);
        break;
    case Right:
        move(1, 0);
        break;
    default:
        break;
    }
}

void Enemy::draw() {
    // The respawn delay counts frames drawn.
    if (respawnTimer != 0) {
        --respawnTimer;
        return;
    }
    drawAssetSprite(x, y, ASSET_ENEMY + frame / 10 + (dir == Right ? 2 : 0));
}

bool Enemy::step() {
    if (steps == 0) {
        return false;
    }
    x = static_cast<int16_t>(x + dx);
    y = static_cast<int16_t>(y + dy);
    --steps;
    frame = static_cast<uint8_t>((frame + 1) % 20);
    return true;
}

void Enemy::move(int16_t dx, int16_t dy) {
    const MapSet& mapSet = game->mapSet;
    if (mapSet.tileAt((x + 16 * dx) / 16, (y + 16 * dy) / 16) == Brick) {
        decide = 1;
        return;
    }
    int here = mapSet.tileAt(x / 16, y / 16);
    int below = mapSet.tileAt(x / 16, y / 16 + 1);
    if (dy == -1 && here != Ladder) {
        dy = 0;
    }
    if (dy == 1 && below != Ladder && here != Ladder && here != Rope) {
        dy = 0;
    }
    // A refused climb waits out its 16 updates in place, then chooses again.
    if (dx == 0 && dy == 0) {
        decide = 1;
    }
    this->dx = dx;
    this->dy = dy;
    steps = 16;
}

bool Enemy::fall() {
    const MapSet& mapSet = game->mapSet;
    if (y >= 496) {
        y = -16;
    }
    int here = mapSet.tileAt(x / 16, y / 16);
    int below = mapSet.tileAt(x / 16, y / 16 + 1);
    if (here == Ladder || here == Rope || (below > Empty && below <= Ladder)) {
        return false;
    }
    y = static_cast<int16_t>(y + 8);
    return true;
}

void Enemy::decideDirection() {
    const MapSet& mapSet = game->mapSet;
    int16_t cx = static_cast<int16_t>(x / 16);
    int16_t cy = static_cast<int16_t>(y / 16);
    int here = mapSet.tileAt(cx, cy);
    int below = mapSet.tileAt(cx, cy + 1);
    // On ladders and ropes the enemy chooses again after every cell.
    if (here == Ladder || here == Rope || below == Ladder) {
        decide = 1;
    }
    if (!decide) {
        return;
    }
    decide = 0;
    uint32_t own = mapSet.scentAt(cx, cy);
    if (own != 0) {
        uint32_t up = mapSet.scentAt(cx, static_cast<int16_t>(cy - 1));
        uint32_t down = mapSet.scentAt(cx, static_cast<int16_t>(cy + 1));
        uint32_t left = mapSet.scentAt(static_cast<int16_t>(cx - 1), cy);
        uint32_t right = mapSet.scentAt(static_cast<int16_t>(cx + 1), cy);
        // Strictly greater: on ties the earlier of Up, Down, Left, Right wins, and a higher
        // neighbour that cannot be entered leaves the best as it was.
        uint32_t best = own;
        if (up > best && here == Ladder) {
            dir = Up;
            best = up;
        }
        if (down > best && below != Brick) {
            dir = Down;
            best = down;
        }
        if (left > best && mapSet.tileAt(cx - 1, cy) != Brick) {
            dir = Left;
            best = left;
        }
        if (right > best && mapSet.tileAt(cx + 1, cy) != Brick) {
            dir = Right;
            best = right;
        }
        if (best != own) {
            return;
        }
    }
    dir = chaseDirection(dir, x, y, mapSet.playerX, mapSet.playerY, here, below);
}

void Enemy::checkTrapped() {
    if (game->mapSet.tileAt(x / 16, (y + 8) / 16) != Brick) {
        return;
    }
    playAssetSample(SFX_TRAPPED);
    // Column 31 is never chosen, and the cell there is not tested.
    reset(static_cast<int16_t>((std::rand() % 31) * 16), 0);
    respawnTimer = 255;
}
