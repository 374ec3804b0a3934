/*
 * Tests the enemy's direction choice, movement, touching of the player, crushing with timed
 * respawn, and sprite choice. Each case builds an ActorWorld from text rows, publishes a player
 * position, adds an enemy, then calls decideDirection, update or draw and checks the enemy's
 * public fields. Most tests are tables of cases, each named through SCOPED_TRACE, and each case
 * gets a fresh world. Positions are in pixels with 16-pixel cells, so an enemy added at (32, 32)
 * stands on cell (2, 2).
 */
#include "actor_world.h"
#include "media.h"
#include "test_media.h"
#include "tile_kind.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

using actor_world::ActorWorld;
using actor_world::rowsAt;

namespace {

// A position in pixels, as given to publishPlayerAt and addEnemy.
struct Pixel {
    int x;
    int y;
};

// A scent value that setScent puts on one cell before the decision.
struct ScentMark {
    int x; // cell
    int y;
    uint32_t value;
};

// On a ladder at (2, 2), with ladders above and below it.
const std::vector<std::string> ladderRows = {"P....", "..H..", "..H..", "..H..", "#####"};
// On the floor at (2, 2).
const std::vector<std::string> floorRows = {"P....", ".....", ".....", "#####"};
// Hanging on a rope at (2, 2).
const std::vector<std::string> ropeRows = {"P....", ".....", "..-..", ".....", "#####"};

// Together the cases fix the order of the choice. A neighbour counts only if its scent is strictly
// higher than the enemy's own cell. Ties go Up, Down, Left, Right. Up is looked at only on a
// ladder. With no scent on its own cell, or no higher neighbour, the enemy chases the player's
// position instead.
TEST(EnemyDecision, ScentAndChase) {
    struct DecideCase {
        const char* name;
        std::vector<std::string> rows;
        Direction before;
        std::vector<ScentMark> scent; // the enemy stands on cell (2, 2)
        Pixel player;
        Direction after;
        // The decide flag set before the call. At 0 the enemy keeps its direction on a plain
        // floor, but it still chooses on a ladder, on a rope or above a ladder.
        uint8_t decide = 1;
    };
    const std::vector<DecideCase> cases = {
        {.name = "a tie of higher neighbours: Up beats Down",
         .rows = ladderRows,
         .before = Left,
         .scent = {{2, 2, 10}, {2, 1, 20}, {2, 3, 20}, {1, 2, 20}, {3, 2, 20}},
         .player = {0, 0},
         .after = Up},
        {.name = "a tie of higher neighbours: Down beats Left",
         .rows = ladderRows,
         .before = Left,
         .scent = {{2, 2, 10}, {2, 1, 5}, {2, 3, 20}, {1, 2, 20}, {3, 2, 20}},
         .player = {0, 0},
         .after = Down},
        {.name = "a tie of higher neighbours: Left beats Right",
         .rows = floorRows,
         .before = Right,
         .scent = {{2, 2, 10}, {1, 2, 20}, {3, 2, 20}},
         .player = {160, 32},
         .after = Left},
        {.name = "a strictly higher later neighbour is taken",
         .rows = floorRows,
         .before = Left,
         .scent = {{2, 2, 10}, {1, 2, 15}, {3, 2, 20}},
         .player = {0, 32},
         .after = Right},
        {.name = "equal scent is not taken: chase to the left",
         .rows = floorRows,
         .before = Right,
         .scent = {{2, 2, 10}, {2, 1, 10}, {1, 2, 10}, {3, 2, 10}},
         .player = {0, 32},
         .after = Left},
        {.name = "equal scent is not taken: chase to the right",
         .rows = floorRows,
         .before = Left,
         .scent = {{2, 2, 10}, {2, 1, 10}, {1, 2, 10}, {3, 2, 10}},
         .player = {80, 32},
         .after = Right},
        {.name = "equal scent all round on a ladder, on the player: keeps its direction",
         .rows = ladderRows,
         .before = Left,
         .scent = {{2, 2, 10}, {2, 1, 10}, {2, 3, 10}, {1, 2, 10}, {3, 2, 10}},
         .player = {32, 32},
         .after = Left},
        {.name = "a higher neighbour above is passed over off a ladder",
         .rows = floorRows,
         .before = Right,
         .scent = {{2, 2, 10}, {2, 1, 50}, {1, 2, 20}, {3, 2, 15}},
         .player = {160, 32},
         .after = Left},
        {.name = "only a forbidden neighbour is higher: chase",
         .rows = floorRows,
         .before = Left,
         .scent = {{2, 2, 10}, {2, 1, 50}},
         .player = {80, 32},
         .after = Right},
        {.name = "no scent on its own cell: neighbours are not looked at",
         .rows = floorRows,
         .before = Left,
         .scent = {{1, 2, 50}},
         .player = {80, 32},
         .after = Right},
        {.name = "no scent, level with the player and no vertical rule: keeps its direction",
         .rows = floorRows,
         .before = Left,
         .scent = {},
         .player = {32, 0},
         .after = Left},
        {.name = "chase upward on a ladder replaces the horizontal choice",
         .rows = ladderRows,
         .before = Right,
         .scent = {},
         .player = {0, 0},
         .after = Up},
        {.name = "chase downward from a rope",
         .rows = ropeRows,
         .before = Left,
         .scent = {},
         .player = {80, 64},
         .after = Down},
        {.name = "chase downward is not taken over a brick",
         .rows = {"P....", ".....", "..-..", "..#..", "#####"},
         .before = Left,
         .scent = {},
         .player = {80, 64},
         .after = Right},
        {.name = "chase downward onto a ladder below",
         .rows = {"P....", ".....", ".....", "..H..", "#####"},
         .before = Right,
         .scent = {},
         .player = {0, 64},
         .after = Down},
        {.name = "on a plain floor without the flag it keeps its direction",
         .rows = floorRows,
         .before = Right,
         .scent = {{2, 2, 10}, {1, 2, 20}},
         .player = {0, 32},
         .after = Right,
         .decide = 0},
        {.name = "on a ladder it chooses even without the flag",
         .rows = ladderRows,
         .before = Left,
         .scent = {{2, 2, 10}, {2, 1, 20}},
         .player = {0, 0},
         .after = Up,
         .decide = 0},
        {.name = "on a rope it chooses even without the flag",
         .rows = ropeRows,
         .before = Right,
         .scent = {{2, 2, 10}, {1, 2, 20}},
         .player = {160, 32},
         .after = Left,
         .decide = 0},
        {.name = "above a ladder it chooses even without the flag",
         .rows = {"P....", ".....", ".....", "..H..", "#####"},
         .before = Left,
         .scent = {{2, 2, 10}, {3, 2, 20}},
         .player = {0, 32},
         .after = Right,
         .decide = 0},
    };
    // Each case uses a new world, so no scent or enemy from an earlier case remains.
    for (const DecideCase& c : cases) {
        SCOPED_TRACE(c.name);
        ActorWorld world(c.rows);
        for (const ScentMark& mark : c.scent) {
            world.setScent(mark.x, mark.y, mark.value);
        }
        // The chase fallback reads this position, so it is published before the decision.
        world.publishPlayerAt(c.player.x, c.player.y);
        Enemy& enemy = world.addEnemy(32, 32, c.before);
        enemy.decide = c.decide;
        enemy.decideDirection();
        EXPECT_EQ(enemy.dir, c.after);
        // The flag is cleared by every decision, including one that keeps the direction.
        EXPECT_EQ(enemy.decide, 0);
    }
}

// 0x80000000 is above 10 only when compared unsigned. The player at x 160 lies to the right, so a
// chase would give Right. Left shows that the scent was taken.
TEST(EnemyDecision, ComparesScentUnsigned) {
    ActorWorld world(floorRows);
    world.setScent(2, 2, 10);
    world.setScent(1, 2, 0x80000000u); // negative if it were read as signed
    world.publishPlayerAt(160, 32);
    Enemy& enemy = world.addEnemy(32, 32, Right);
    enemy.decideDirection();
    EXPECT_EQ(enemy.dir, Left);
}

// Columns 1 of rows 0 and 1 as given, a floor in row 2, the enemy starting in row 31.
std::vector<std::string> wrapRows(char row0, char row1 = '.') {
    // Row 2 is a floor under rows 0 and 1, so an enemy that wraps from the bottom lands on it.
    return rowsAt({{0, std::string(".") + row0},
                   {1, std::string(".") + row1},
                   {2, "####"},
                   {10, "..........P"}});
}

// Each case runs the given number of updates and then checks position, steps left in the move, and
// direction. The wrap cases start in row 31 (y 496) over empty space, so the enemy leaves the
// bottom and comes back above row 0.
TEST(EnemyUpdate, Runs) {
    struct RunCase {
        const char* name;
        std::vector<std::string> rows;
        Pixel start;
        Direction dir;
        Pixel player;
        int updates;
        int x;
        int y;
        int steps;
        Direction dirAfter;
        // Most cases start with the flag set, so the first update chooses a direction.
        uint8_t decide = 1; // at the start
        int frame = -1;     // not checked when -1
        int touched = -1;   // not checked when -1
        // A crushed enemy is placed by its respawn, so its x, y and steps are not compared.
        bool crushed = false;
    };
    // A full-width floor lets the x 496 case, the last column (31 × 16), stand at the right edge.
    const std::string floor32(32, '#');
    const std::vector<RunCase> cases = {
        {.name = "Left at x 0 is refused again and again",
         .rows = {"P...", "....", "####"},
         .start = {0, 16},
         .dir = Left,
         .player = {0, 0},
         .updates = 3,
         .x = 0,
         .y = 16,
         .steps = 0,
         .dirAfter = Left},
        {.name = "Right at x 496 is refused again and again",
         .rows = {"P", "", floor32},
         .start = {496, 16},
         .dir = Right,
         .player = {496, 0},
         .updates = 3,
         .x = 496,
         .y = 16,
         .steps = 0,
         .dirAfter = Right},
        {.name = "a brick stops it and it chooses again at the next update",
         .rows = {"P...", "#...", "####"},
         .start = {16, 16},
         .dir = Left,
         .player = {48, 16},
         .updates = 3,
         .x = 17,
         .y = 16,
         .steps = 15,
         .dirAfter = Right,
         .decide = 0},
        {.name = "a refused climb is a null move",
         .rows = {"P....", ".....", "..H..", "..H..", "#####"},
         .start = {32, 16},
         .dir = Up,
         .player = {32, 0},
         .updates = 1,
         .x = 32,
         .y = 16,
         .steps = 16,
         .dirAfter = Up,
         .frame = 0},
        {.name = "the null move keeps it in place with its frame running",
         .rows = {"P....", ".....", "..H..", "..H..", "#####"},
         .start = {32, 16},
         .dir = Up,
         .player = {32, 0},
         .updates = 9,
         .x = 32,
         .y = 16,
         .steps = 8,
         .dirAfter = Up,
         .frame = 8},
        {.name = "on a plain floor it walks on past the player's column",
         .rows = {"P.......", "........", "########"},
         .start = {16, 16},
         .dir = Left,
         .player = {48, 16},
         .updates = 36,
         .x = 49,
         .y = 16,
         .steps = 15,
         .dirAfter = Right},
        {.name = "a fall lets it choose again: it lands heading for the player",
         .rows = {"P.......", "........", ".#......", "........", "########"},
         .start = {16, 16},
         .dir = Right,
         .player = {0, 48},
         .updates = 22,
         .x = 32,
         .y = 48,
         .steps = 16,
         .dirAfter = Left,
         .decide = 0},
        {.name = "row 31, row 0 empty: wrapped to -16 and falling",
         .rows = wrapRows('.'),
         .start = {16, 496},
         .dir = Left,
         .player = {16, 0},
         .updates = 1,
         .x = 16,
         .y = -8,
         .steps = 0,
         .dirAfter = Left,
         .touched = 0},
        {.name = "row 0 empty: its centre row is 0 at y -8",
         .rows = wrapRows('.'),
         .start = {16, 496},
         .dir = Left,
         .player = {16, 0},
         .updates = 2,
         .x = 16,
         .y = 0,
         .steps = 0,
         .dirAfter = Left,
         .touched = 1},
        {.name = "row 0 empty: drops through row 0 onto the floor",
         .rows = wrapRows('.'),
         .start = {16, 496},
         .dir = Left,
         .player = {16, 0},
         .updates = 4,
         .x = 16,
         .y = 16,
         .steps = 0,
         .dirAfter = Left},
        {.name = "row 1 brick: stands at y -8 and walks there",
         .rows = wrapRows('.', '#'),
         .start = {16, 496},
         .dir = Left,
         .player = {16, 0},
         .updates = 2,
         .x = 16,
         .y = -8,
         .steps = 16,
         .dirAfter = Left},
        {.name = "row 0 brick: held at -16, sideways refused",
         .rows = wrapRows('#'),
         .start = {16, 496},
         .dir = Left,
         .player = {16, 0},
         .updates = 1,
         .x = 16,
         .y = -16,
         .steps = 0,
         .dirAfter = Left},
        {.name = "row 0 brick: its centre row 0 is brick, so it is crushed",
         .rows = wrapRows('#'),
         .start = {16, 496},
         .dir = Left,
         .player = {16, 0},
         .updates = 2,
         .x = -1,
         .y = 0,
         .steps = 0,
         .dirAfter = Left,
         .touched = 1,
         .crushed = true},
        {.name = "row 0 ladder: held at -16 and climbing down toward the player",
         .rows = wrapRows('H'),
         .start = {16, 496},
         .dir = Left,
         .player = {16, 0},
         .updates = 2,
         .x = 16,
         .y = -16,
         .steps = 16,
         .dirAfter = Down,
         .touched = 1},
        {.name = "row 0 ladder: back in the grid after the climb",
         .rows = wrapRows('H'),
         .start = {16, 496},
         .dir = Left,
         .player = {16, 0},
         .updates = 18,
         .x = 16,
         .y = 0,
         .steps = 0,
         .dirAfter = Down},
    };
    // Each case gets its own world, and the player is published before the enemy is added.
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.name);
        ActorWorld world(c.rows);
        world.publishPlayerAt(c.player.x, c.player.y);
        Enemy& enemy = world.addEnemy(c.start.x, c.start.y, c.dir);
        enemy.decide = c.decide;
        for (int i = 0; i < c.updates; ++i) {
            enemy.update();
        }
        // The respawn timer is 255 right after a crush and 0 for any enemy that was never crushed.
        if (c.crushed) {
            EXPECT_EQ(enemy.respawnTimer, 255);
        } else {
            EXPECT_EQ(enemy.respawnTimer, 0);
            EXPECT_EQ(enemy.x, c.x);
            EXPECT_EQ(enemy.y, c.y);
            EXPECT_EQ(enemy.steps, c.steps);
        }
        EXPECT_EQ(enemy.dir, c.dirAfter);
        if (c.frame >= 0) {
            EXPECT_EQ(enemy.frame, c.frame);
        }
        if (c.touched >= 0) {
            EXPECT_EQ(enemy.touched, c.touched);
        }
    }
}

// A touch means the centre cells match, where a centre cell is (pixel + 8) / 16. For an enemy at x
// 32 (centre column 2), a player at x 39 gives 47 / 16 = 2 and touches, and x 40 gives 48 / 16 = 3
// and does not. On the left, x 24 gives 2 and x 23 gives 1. An enemy at y −16 counts as row 0. It
// touches players at y 0 or −8 but not at y 8, whose centre row is 1.
TEST(EnemyUpdate, TouchOnCentreCells) {
    struct TouchCase {
        Pixel enemy;
        Pixel player;
        int touched;
    };
    const TouchCase cases[] = {
        {{32, 32}, {32, 32}, 1},  {{32, 32}, {39, 32}, 1}, {{32, 32}, {40, 32}, 0},
        {{32, 32}, {24, 32}, 1},  {{32, 32}, {23, 32}, 0}, {{32, 32}, {32, 39}, 1},
        {{32, 32}, {32, 40}, 0},  {{32, 32}, {32, 23}, 0}, {{16, -16}, {16, 0}, 1},
        {{16, -16}, {16, -8}, 1}, {{16, -16}, {16, 8}, 0},
    };
    for (const TouchCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "enemy " << c.enemy.x << "," << c.enemy.y << " player "
                                        << c.player.x << "," << c.player.y);
        ActorWorld world(floorRows);
        world.publishPlayerAt(c.player.x, c.player.y);
        Enemy& enemy = world.addEnemy(c.enemy.x, c.enemy.y, Left);
        enemy.update();
        EXPECT_EQ(enemy.touched, c.touched);
    }
}

// Touch is tested at the position the enemy had before the update's move. The update that goes
// from x 39 to 40 still sees column 2, and the next update, from 40 to 41, sees column 3. After 9
// one-pixel moves of a 16-step move, 7 steps remain.
TEST(EnemyUpdate, TouchTestedInTheMiddleOfAMove) {
    ActorWorld world(floorRows);
    world.publishPlayerAt(48, 32);
    Enemy& enemy = world.addEnemy(32, 32, Right);
    enemy.update(); // starts the move toward the player
    EXPECT_EQ(enemy.touched, 0);
    for (int i = 0; i < 7; ++i) {
        enemy.update();
    }
    EXPECT_EQ(enemy.x, 39);
    EXPECT_EQ(enemy.touched, 0);
    enemy.update(); // at x 39 its centre is still in column 2
    EXPECT_EQ(enemy.touched, 0);
    enemy.update(); // at x 40 its centre is in column 3
    EXPECT_EQ(enemy.touched, 1);
    EXPECT_EQ(enemy.x, 41);
    EXPECT_EQ(enemy.steps, 7);
}

// A hole at (2, 4) between bricks, refilled at the end of the 100th update, with the top row
// empty over a row of bricks for the respawn.
const std::vector<std::string> holeRows = {
    "P...............................", "################################", "", "",
    "################################", "################################"};

// Digs cell (2, 4) and refills it after 100 ticks. On each tick every enemy in the hole is updated
// and drawn before refillTick, so the brick returns while they are still inside.
void digAndRefill(ActorWorld& world, std::vector<Enemy*> inHole) {
    world.mapSet().clearCell(2, 4);
    world.mapSet().queueHole(2, 4);
    for (int i = 0; i < 100; ++i) {
        for (Enemy* enemy : inHole) {
            enemy->update();
            enemy->draw();
        }
        // Refill comes after the enemies' update in each tick, as in a game frame.
        world.mapSet().refillTick();
    }
    ASSERT_EQ(world.mapSet().tileAt(2, 4), Brick);
}

// Seeds the random generator so that the next respawn column is the given one.
void seedForColumn(int column) {
    // The search starts from seed 1 and stops at the first seed whose first rand() % 31 equals
    // column, so column must be in 0..30. Reseeding makes the next rand() repeat that value for
    // the respawn. Column 5 gives x 80.
    for (unsigned seed = 1;; ++seed) {
        std::srand(seed);
        if (std::rand() % 31 == column) {
            std::srand(seed);
            return;
        }
    }
}

// After the refill the enemy still sits in the hole (32, 64). The next update crushes it, starts
// the 255 countdown and puts it in column 5 of the top row.
TEST(EnemyCrush, RespawnHiddenForTheDraws) {
    ActorWorld world(holeRows);
    world.publishPlayerAt(480, 32);
    Enemy& enemy = world.addEnemy(32, 64, Left);
    digAndRefill(world, {&enemy});
    EXPECT_EQ(enemy.x, 32);
    EXPECT_EQ(enemy.y, 64);
    EXPECT_EQ(enemy.respawnTimer, 0);

    seedForColumn(5);
    enemy.update();
    EXPECT_EQ(enemy.respawnTimer, 255);
    // It goes on from the top row in the same update: held by the bricks of row 1, it starts a
    // move in the direction it had chosen before the crush.
    EXPECT_EQ(enemy.x, 80);
    EXPECT_EQ(enemy.y, 0);
    EXPECT_EQ(enemy.dir, Right);
    EXPECT_EQ(enemy.steps, 16);

    // The player is put at the enemy's respawn spot, so any touch during the hidden time would
    // show.
    world.publishPlayerAt(80, 0);
    // The bitmaps are cleared so that any pixel the hidden enemy drew would be found.
    test_media::clearBitmaps();
    // Each draw lowers the timer by one. While the timer is not 0, updates neither touch the
    // player nor move the enemy.
    for (int draw = 1; draw <= 255; ++draw) {
        enemy.draw();
        ASSERT_EQ(enemy.respawnTimer, 255 - draw);
        if (enemy.respawnTimer != 0) {
            enemy.update();
            ASSERT_EQ(enemy.touched, 0);
            ASSERT_EQ(enemy.x, 80);
        }
    }
    // Nothing was drawn at the enemy's spot while the timer ran.
    EXPECT_EQ(test_media::pixel(backBuffer, 81, 1), 0u);

    // Once the timer reaches 0, the same update both touches the player and resumes the move.
    enemy.update();
    EXPECT_EQ(enemy.touched, 1);
    EXPECT_EQ(enemy.x, 81);
    enemy.draw();
    EXPECT_EQ(test_media::pixel(backBuffer, 82, 1), test_media::spriteColour(ASSET_ENEMY + 2));
}

// The same hiding is checked through Game's own update and drawActors loop. The player stands
// where the enemy respawns, stays alive and keeps score 15 through 254 draws, and dies only after
// the 255th draw.
TEST(EnemyCrush, HiddenEnemyNeitherTouchesNorScoresInTheGame) {
    std::vector<std::string> rows = holeRows;
    rows[0] = ".....P";
    ActorWorld world(rows);
    Game& game = world.game();
    game.createPlayer();
    game.player->reset(80, 0); // on the bricks of row 1, where the enemy will come back
    // The enemy is added straight to game.enemies and then reset into the hole cell (2, 4).
    game.enemies.push_back(new Enemy(&game));
    game.enemies.back()->reset(32, 64);
    world.mapSet().clearCell(2, 4);
    world.mapSet().queueHole(2, 4);
    for (int i = 0; i < 100; ++i) {
        game.update();
        game.drawActors();
    }
    seedForColumn(5);
    game.update();
    // The score is read right after the crushing update and must not change while the enemy is
    // hidden.
    EXPECT_EQ(game.player->score, 15);
    for (int i = 0; i < 254; ++i) {
        game.drawActors();
        game.update();
        ASSERT_EQ(game.player->alive, 1);
        ASSERT_EQ(game.player->score, 15);
    }
    game.drawActors(); // the 255th draw since the crush
    game.update();
    EXPECT_EQ(game.player->alive, 0);
    EXPECT_EQ(game.player->score, 15);
}

// Three enemies share the hole cell, and each is crushed only by its own update. The second keeps
// timer 0 until its own update runs.
TEST(EnemyCrush, SeveralEnemiesSharingACell) {
    ActorWorld world(holeRows);
    world.publishPlayerAt(480, 32);
    Enemy& first = world.addEnemy(32, 64, Left);
    Enemy& second = world.addEnemy(32, 64, Right);
    Enemy& third = world.addEnemy(32, 64, Left);
    digAndRefill(world, {&first, &second, &third});
    for (Enemy* enemy : {&first, &second, &third}) {
        EXPECT_EQ(enemy->x, 32);
        EXPECT_EQ(enemy->y, 64);
        EXPECT_EQ(enemy->respawnTimer, 0);
    }
    first.update();
    EXPECT_EQ(first.respawnTimer, 255);
    EXPECT_EQ(second.respawnTimer, 0);
    second.update();
    third.update();
    EXPECT_EQ(second.respawnTimer, 255);
    EXPECT_EQ(third.respawnTimer, 255);
}

// Frames 0–9 and 10–19 pick different sprites. Left uses 7 and 8, Right uses 9 and 10, and the Up
// and Down cases use 8. Pixel (33, 33) lies inside a sprite drawn at (32, 32).
TEST(EnemyDraw, SpriteOfDirectionAndFrame) {
    struct SpriteCase {
        Direction dir;
        int frame;
        int index;
    };
    const SpriteCase cases[] = {{Left, 0, 7},  {Left, 9, 7},  {Left, 10, 8},  {Up, 19, 8},
                                {Down, 10, 8}, {Right, 0, 9}, {Right, 10, 10}};
    ActorWorld world(floorRows);
    Enemy& enemy = world.addEnemy(32, 32, Left);
    for (const SpriteCase& c : cases) {
        SCOPED_TRACE(c.index);
        // Cleared before each draw, so the pixel can only come from this case's sprite.
        test_media::clearBitmaps();
        enemy.dir = c.dir;
        enemy.frame = static_cast<uint8_t>(c.frame);
        enemy.draw();
        EXPECT_EQ(test_media::pixel(backBuffer, 33, 33), test_media::spriteColour(c.index));
    }
}

} // namespace
