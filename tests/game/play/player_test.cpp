/*
 * Tests a lone player in an ActorWorld built from text rows. Each case gives key phases, each a
 * set of held keys and a count of updates. After running them the test checks the pixel position,
 * facing, steps, alive, score and hole count, plus frame and gold left when a case sets them.
 * Cells are 16 pixels, so start cell (1, 1) is pixel (16, 16). In these cases facing 0 goes with
 * left moves, 2 with right, and 4 with vertical moves, falls and ropes. Other tests cover dig
 * targets and the level-layer pixels they change, the sprite chosen for facing and frame, the
 * scent cleared on the bottom-row wrap, and what reset keeps.
 */
#include "actor_world.h"
#include "media.h"
#include "test_media.h"
#include "tile_kind.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

using actor_world::ActorWorld;
using actor_world::KeyPhase;
using actor_world::rowsAt;

namespace {

// The defaults describe a player who ended at rest, alive, with no score and no holes.
struct PlayerCase {
    const char* name;
    std::vector<std::string> rows;
    int startX; // cell
    int startY;
    std::vector<KeyPhase> phases;
    int x; // pixels
    int y;
    int facing;
    int steps = 0;
    int alive = 1;
    int score = 0;
    int frame = -1;    // not checked when -1
    int goldLeft = -1; // not checked when -1
    int holes = 0;
};

// Each case gets a fresh world, so no map, hole or score carries over. SCOPED_TRACE adds the case
// name to every failure.
void runCases(const std::vector<PlayerCase>& cases) {
    for (const PlayerCase& c : cases) {
        SCOPED_TRACE(c.name);
        ActorWorld world(c.rows);
        Player& player = world.addPlayer(c.startX, c.startY);
        world.runPlayer(c.phases);
        EXPECT_EQ(player.x, c.x);
        EXPECT_EQ(player.y, c.y);
        EXPECT_EQ(player.facing, c.facing);
        EXPECT_EQ(player.steps, c.steps);
        EXPECT_EQ(player.alive, c.alive);
        EXPECT_EQ(player.score, c.score);
        if (c.frame >= 0) {
            EXPECT_EQ(player.frame, c.frame);
        }
        if (c.goldLeft >= 0) {
            EXPECT_EQ(world.mapSet().goldLeft, c.goldLeft);
        }
        EXPECT_EQ(world.mapSet().holes.size(), static_cast<size_t>(c.holes));
    }
}

// The player stands on row 1 over a full brick row 2.
const std::vector<std::string> floorRows = {"....", ".P..", "####"};
// A single brick under the player, with open cells to its right down to the floor on row 4.
const std::vector<std::string> ledgeRows = {"....", ".P..", ".#..", "....", "####"};
// A rope at cell (1, 1) with open rows below it down to the floor on row 4.
const std::vector<std::string> ropeRows = {"P...", ".-..", "....", "....", "####"};

// The moves traced here take one pixel an update. The update that starts a move sets steps to 16,
// and each later update moves a pixel and takes one step away. In the first case the Up update
// starts the null move, and the six Left updates leave steps at 16 - 6 = 10 and frame at 6 while
// Left is ignored. In the left-edge case the Up move and 16 idle updates finish first, so the
// refused Left only turns the player. Column 31 is pixel 31 * 16 = 496.
TEST(PlayerMoves, RefusedAndNullMoves) {
    runCases({
        {.name = "up without a ladder: 16 updates in place, frame running, keys ignored",
         .rows = floorRows,
         .startX = 1,
         .startY = 1,
         .phases = {{{KEY_UP}, 1}, {{KEY_LEFT}, 6}},
         .x = 16,
         .y = 16,
         .facing = 4,
         .steps = 10,
         .frame = 6},
        {.name = "up on a rope is a null move",
         .rows = {"P...", ".-.."},
         .startX = 1,
         .startY = 1,
         .phases = {{{KEY_UP}, 1}},
         .x = 16,
         .y = 16,
         .facing = 4,
         .steps = 16,
         .frame = 0},
        {.name = "up toward a brick starts nothing but faces up",
         .rows = {".#..", ".P..", "####"},
         .startX = 1,
         .startY = 1,
         .phases = {{{KEY_UP}, 1}},
         .x = 16,
         .y = 16,
         .facing = 4},
        {.name = "down onto a brick starts nothing but faces down",
         .rows = floorRows,
         .startX = 1,
         .startY = 1,
         .phases = {{{KEY_DOWN}, 1}},
         .x = 16,
         .y = 16,
         .facing = 4},
        {.name = "right against a brick turns right",
         .rows = {"....", ".P#.", "####"},
         .startX = 1,
         .startY = 1,
         .phases = {{{KEY_RIGHT}, 1}},
         .x = 16,
         .y = 16,
         .facing = 2},
        {.name = "left at the grid's left edge turns left",
         .rows = {"....", "P...", "####"},
         .startX = 0,
         .startY = 1,
         .phases = {{{KEY_UP}, 1}, {{}, 16}, {{KEY_LEFT}, 1}},
         .x = 0,
         .y = 16,
         .facing = 0,
         .frame = 0},
        {.name = "right at the grid's right edge turns right",
         .rows = {"", "...............................P", "################################"},
         .startX = 31,
         .startY = 1,
         .phases = {{{KEY_RIGHT}, 1}},
         .x = 496,
         .y = 16,
         .facing = 2},
    });
}

// Right plus 16 idle updates is one start update and 16 pixels, ending at (32, 16). The fall
// begins on update 18 at y 24 and drops 8 pixels an update, 32, 40, then 48 on update 21, where
// the floor on row 4 holds it. Down from the rope reaches y 32 after 17 updates and the floor row
// above by 25.
TEST(PlayerMoves, RopesLedgesAndFalls) {
    runCases({
        {.name = "down from a rope moves one cell",
         .rows = ropeRows,
         .startX = 1,
         .startY = 1,
         .phases = {{{KEY_DOWN}, 1}, {{}, 16}},
         .x = 16,
         .y = 32,
         .facing = 4},
        {.name = "down from a rope, then a fall to the floor",
         .rows = ropeRows,
         .startX = 1,
         .startY = 1,
         .phases = {{{KEY_DOWN}, 1}, {{}, 24}},
         .x = 16,
         .y = 48,
         .facing = 4},
        {.name = "walking off a ledge makes the whole move sideways",
         .rows = ledgeRows,
         .startX = 1,
         .startY = 1,
         .phases = {{{KEY_RIGHT}, 1}, {{}, 16}},
         .x = 32,
         .y = 16,
         .facing = 2},
        {.name = "the fall starts at the update after the move",
         .rows = ledgeRows,
         .startX = 1,
         .startY = 1,
         .phases = {{{KEY_RIGHT}, 1}, {{}, 17}},
         .x = 32,
         .y = 24,
         .facing = 4},
        {.name = "the fall goes on 8 pixels an update until the floor holds",
         .rows = ledgeRows,
         .startX = 1,
         .startY = 1,
         .phases = {{{KEY_RIGHT}, 1}, {{}, 29}},
         .x = 32,
         .y = 48,
         .facing = 4},
        {.name = "a sideways move into a rope shows the climbing sprites",
         .rows = {"....", ".P-.", "####"},
         .startX = 1,
         .startY = 1,
         .phases = {{{KEY_RIGHT}, 1}},
         .x = 16,
         .y = 16,
         .facing = 4,
         .steps = 16},
    });
}

// Gold in the cell moved into is taken only on update 18, after the 17-update move, and is worth
// 10. Falling from the ledge reaches the gold's row 3 (y 48) on update 21 and takes it at y 56 on
// update 22. The fall goes on to rest at y 64 above the floor on row 5.
TEST(PlayerMoves, Gold) {
    const std::vector<std::string> besideGold = {"....", ".P$.", "####"};
    const std::vector<std::string> goldBelowLedge = {"....", ".P..", ".#..",
                                                     "..$.", "....", "####"};
    runCases({
        {.name = "gold is not taken while moving into its cell",
         .rows = besideGold,
         .startX = 1,
         .startY = 1,
         .phases = {{{KEY_RIGHT}, 1}, {{}, 16}},
         .x = 32,
         .y = 16,
         .facing = 2,
         .goldLeft = 1},
        {.name = "gold is taken at the update after the move ends",
         .rows = besideGold,
         .startX = 1,
         .startY = 1,
         .phases = {{{KEY_RIGHT}, 1}, {{}, 17}},
         .x = 32,
         .y = 16,
         .facing = 2,
         .score = 10,
         .goldLeft = 0},
        {.name = "gold is taken while falling through its cell",
         .rows = goldBelowLedge,
         .startX = 1,
         .startY = 1,
         .phases = {{{KEY_RIGHT}, 1}, {{}, 21}},
         .x = 32,
         .y = 56,
         .facing = 4,
         .score = 10,
         .goldLeft = 0},
        {.name = "the fall through the gold goes on to the floor",
         .rows = goldBelowLedge,
         .startX = 1,
         .startY = 1,
         .phases = {{{KEY_RIGHT}, 1}, {{}, 29}},
         .x = 32,
         .y = 64,
         .facing = 4,
         .score = 10,
         .goldLeft = 0},
    });
}

// In closedIn the player walks over the dug cell (2, 2) by update 17 and drops 8 pixels an update
// to rest at y 32 by update 19. Alive after 100 updates, crushed on update 101. In openBeside,
// Right on update 90 starts a move out toward the open (3, 2). After 11 more updates x is 32 + 11
// = 43 with 16 - 11 = 5 steps left, so the closing at update 100 does not crush. By update 110 the
// move has ended at 48.
TEST(PlayerMoves, HoleClosing) {
    // Right with K: the hole is dug below-right of the start and the player walks over it and
    // drops in; it closes at the end of update 100.
    const std::vector<std::string> closedIn = {"....", ".P..", "####", "####"};
    const std::vector<std::string> openBeside = {"....", ".P..", "###.", "####"};
    runCases({
        {.name = "at rest in the hole in the update it closes: still alive",
         .rows = closedIn,
         .startX = 1,
         .startY = 1,
         .phases = {{{KEY_RIGHT, KEY_K}, 1}, {{}, 99}},
         .x = 32,
         .y = 32,
         .facing = 4},
        {.name = "at rest in the closed hole: crushed at the next update",
         .rows = closedIn,
         .startX = 1,
         .startY = 1,
         .phases = {{{KEY_RIGHT, KEY_K}, 1}, {{}, 100}},
         .x = 32,
         .y = 32,
         .facing = 4,
         .alive = 0},
        {.name = "already moving out when the hole closes: not crushed",
         .rows = openBeside,
         .startX = 1,
         .startY = 1,
         .phases = {{{KEY_RIGHT, KEY_K}, 1}, {{}, 88}, {{KEY_RIGHT}, 1}, {{}, 11}},
         .x = 43,
         .y = 32,
         .facing = 2,
         .steps = 5},
        {.name = "the move out ends alive beside the closed hole",
         .rows = openBeside,
         .startX = 1,
         .startY = 1,
         .phases = {{{KEY_RIGHT, KEY_K}, 1}, {{}, 88}, {{KEY_RIGHT}, 1}, {{}, 20}},
         .x = 48,
         .y = 32,
         .facing = 2},
    });
}

// With both Left and Right held, Right wins when free. Otherwise the player moves left while still
// facing right, or faces up-and-down style 4 into a rope. J digs below-left of the start cell
// whatever move it is held with, so Down onto the ladder ends at (16, 32) with hole (0, 2) dug. K
// held with Left leaves the move started, steps 16, but turns facing to 2.
TEST(PlayerMoves, SeveralKeysHeld) {
    runCases({
        {.name = "left and right: right wins when free",
         .rows = floorRows,
         .startX = 1,
         .startY = 1,
         .phases = {{{KEY_LEFT, KEY_RIGHT}, 1}, {{}, 16}},
         .x = 32,
         .y = 16,
         .facing = 2},
        {.name = "left and right: left when right is a brick, facing right",
         .rows = {"....", ".P#.", "####"},
         .startX = 1,
         .startY = 1,
         .phases = {{{KEY_LEFT, KEY_RIGHT}, 1}, {{}, 16}},
         .x = 0,
         .y = 16,
         .facing = 2},
        {.name = "left and right: right into a rope faces the rope",
         .rows = {"....", ".P-.", "####"},
         .startX = 1,
         .startY = 1,
         .phases = {{{KEY_LEFT, KEY_RIGHT}, 1}, {{}, 16}},
         .x = 32,
         .y = 16,
         .facing = 4},
        {.name = "left with J: digs below-left of the start and ends above the hole",
         .rows = floorRows,
         .startX = 1,
         .startY = 1,
         .phases = {{{KEY_LEFT, KEY_J}, 1}, {{}, 16}},
         .x = 0,
         .y = 16,
         .facing = 0,
         .holes = 1},
        {.name = "left with J: then drops into the hole",
         .rows = floorRows,
         .startX = 1,
         .startY = 1,
         .phases = {{{KEY_LEFT, KEY_J}, 1}, {{}, 17}},
         .x = 0,
         .y = 24,
         .facing = 4,
         .holes = 1},
        {.name = "down with J: digs below-left of the start, not of the cell moved to",
         .rows = {"....", ".P..", "#H..", "....", "####"},
         .startX = 1,
         .startY = 1,
         .phases = {{{KEY_DOWN, KEY_J}, 1}, {{}, 16}},
         .x = 16,
         .y = 32,
         .facing = 0,
         .holes = 1},
        {.name = "K after Left: facing ends as the last key left it",
         .rows = floorRows,
         .startX = 1,
         .startY = 1,
         .phases = {{{KEY_LEFT, KEY_K}, 1}},
         .x = 16,
         .y = 16,
         .facing = 2,
         .steps = 16,
         .holes = 1},
    });
}

// Row 0 gets row0 in column 1, row 2 is a brick floor, and the player starts on the bottom row 31.
std::vector<std::string> wrapRows(char row0) {
    return rowsAt({{0, std::string(".") + row0}, {2, "####"}, {31, ".P"}});
}

// After the first update the player is at y -16 above the grid, or already at -8 when row 0 in
// column 1 is open. Falling then goes on 8 pixels an update: -8, 0, 8, and 16 on update 4, resting
// on the row 2 floor. A brick in row 0 holds the player at -16 and crushes it on the next update.
// A ladder does the same unless Down is held in the wrap update, which instead climbs to y 0 after
// 18 updates.
TEST(PlayerMoves, BottomRowWrap) {
    runCases({
        {.name = "row 0 empty: wrapped and falling back into the grid",
         .rows = wrapRows('.'),
         .startX = 1,
         .startY = 31,
         .phases = {{{}, 1}},
         .x = 16,
         .y = -8,
         .facing = 4},
        {.name = "row 0 empty: falls to the floor of row 2",
         .rows = wrapRows('.'),
         .startX = 1,
         .startY = 31,
         .phases = {{{}, 10}},
         .x = 16,
         .y = 16,
         .facing = 4},
        {.name = "row 0 brick: held above the grid",
         .rows = wrapRows('#'),
         .startX = 1,
         .startY = 31,
         .phases = {{{}, 1}},
         .x = 16,
         .y = -16,
         .facing = 0},
        {.name = "row 0 brick: crushed above the grid at the next update",
         .rows = wrapRows('#'),
         .startX = 1,
         .startY = 31,
         .phases = {{{}, 2}},
         .x = 16,
         .y = -16,
         .facing = 0,
         .alive = 0},
        {.name = "row 0 ladder: without Down, crushed above the grid",
         .rows = wrapRows('H'),
         .startX = 1,
         .startY = 31,
         .phases = {{{}, 2}},
         .x = 16,
         .y = -16,
         .facing = 0,
         .alive = 0},
        {.name = "row 0 ladder: Down in the update of the wrap climbs into the grid",
         .rows = wrapRows('H'),
         .startX = 1,
         .startY = 31,
         .phases = {{{KEY_DOWN}, 1}, {{}, 17}},
         .x = 16,
         .y = 0,
         .facing = 4},
    });
}

// The scent grid has 1024 entries, all zero after the wrap update.
TEST(PlayerMoves, BottomRowWrapClearsScent) {
    ActorWorld world(wrapRows('#'));
    world.addPlayer(1, 31);
    world.setScent(5, 5, 1234);
    world.runPlayer({{{}, 1}});
    const uint32_t* scent = world.mapSet().scent;
    EXPECT_TRUE(std::all_of(scent, scent + 1024, [](uint32_t s) { return s == 0; }));
    // Above the grid the player leaves no mark.
    world.runPlayer({{{}, 1}});
    EXPECT_TRUE(std::all_of(scent, scent + 1024, [](uint32_t s) { return s == 0; }));
}

// Folds all 512 x 512 pixels of the level layer into one 64-bit value by multiply-and-add with
// unsigned wraparound. A test can then tell whether any pixel changed.
uint64_t levelLayerDigest() {
    uint64_t digest = 0;
    for (int y = 0; y < 512; ++y) {
        for (int x = 0; x < 512; ++x) {
            digest = digest * 1099511628211u + test_media::pixel(levelLayer, x, y);
        }
    }
    return digest;
}

// Digging takes one update and leaves steps at 0, so it never starts a move. A dug hole clears the
// middle pixel of its cell on row 2, at (targetX * 16 + 8, 40). With no hole the whole layer must
// match its earlier digest. Targets -1 and 32 lie outside the grid, and tileAt there returns
// Brick.
TEST(PlayerDig, TargetCells) {
    struct DigCase {
        const char* name;
        std::vector<std::string> rows;
        int startX;
        int key;
        int targetX; // cell below-left or below-right; outside the grid at the edges
        int kindAfter;
        int facing;
        int holes;
    };
    const std::string fullRow(32, '#');
    const std::vector<DigCase> cases = {
        {"J digs the brick below-left", {"....", ".P..", "####"}, 1, KEY_J, 0, Empty, 0, 1},
        {"K digs the brick below-right", {"....", ".P..", "####"}, 1, KEY_K, 2, Empty, 2, 1},
        {"K digs whatever stands beside", {"....", ".P#.", "####"}, 1, KEY_K, 2, Empty, 2, 1},
        {"J over a ladder digs nothing", {"....", ".P..", "H###"}, 1, KEY_J, 0, Ladder, 0, 0},
        {"J from column 0: only the sample", {"....", "P...", fullRow}, 0, KEY_J, -1, Brick, 0, 0},
        {"K from column 31: only the sample",
         {"", "...............................P", fullRow},
         31,
         KEY_K,
         32,
         Brick,
         2,
         0},
    };
    for (const DigCase& c : cases) {
        SCOPED_TRACE(c.name);
        ActorWorld world(c.rows);
        Player& player = world.addPlayer(c.startX, 1);
        uint64_t before = levelLayerDigest();
        world.runPlayer({{{c.key}, 1}});
        EXPECT_EQ(world.mapSet().tileAt(c.targetX, 2), c.kindAfter);
        EXPECT_EQ(player.facing, c.facing);
        EXPECT_EQ(player.steps, 0);
        EXPECT_EQ(world.mapSet().holes.size(), static_cast<size_t>(c.holes));
        if (c.holes > 0) {
            EXPECT_EQ(test_media::pixel(levelLayer, c.targetX * 16 + 8, 40), 0u);
        } else {
            EXPECT_EQ(levelLayerDigest(), before);
        }
    }
}

// Each facing has two sprites, one for frames 0 to 3 and one for frames 4 to 7. For example,
// facing 0 frame 3 is sprite 1 and frame 4 is sprite 2. Pixel (17, 17), one in from the top-left
// of cell (1, 1), must carry that sprite's test colour.
TEST(PlayerDraw, SpriteOfFacingAndFrame) {
    struct SpriteCase {
        int facing;
        int frame;
        int index;
    };
    const SpriteCase cases[] = {{0, 0, 1}, {0, 3, 1}, {0, 4, 2}, {2, 0, 3},
                                {2, 7, 4}, {4, 3, 5}, {4, 4, 6}};
    ActorWorld world(floorRows);
    Player& player = world.addPlayer(1, 1);
    for (const SpriteCase& c : cases) {
        SCOPED_TRACE(c.index);
        test_media::clearBitmaps();
        player.facing = c.facing;
        player.frame = static_cast<int8_t>(c.frame);
        player.draw();
        EXPECT_EQ(test_media::pixel(backBuffer, 17, 17), test_media::spriteColour(c.index));
        EXPECT_EQ(test_media::pixel(backBuffer, 16, 16), 0u); // the mask pixel stays clear
    }
}

// reset moves the player to the given pixel position and restores alive 1, facing 0 and steps 0.
// Lives, score and frame are left as they were.
TEST(PlayerReset, KeepsLivesScoreAndFrame) {
    ActorWorld world(floorRows);
    Player& player = world.addPlayer(1, 1);
    player.lives = 2;
    player.score = 70;
    player.frame = 5;
    player.alive = 0;
    player.facing = 4;
    player.steps = 9;
    player.reset(48, 16);
    EXPECT_EQ(player.x, 48);
    EXPECT_EQ(player.y, 16);
    EXPECT_EQ(player.steps, 0);
    EXPECT_EQ(player.facing, 0);
    EXPECT_EQ(player.alive, 1);
    EXPECT_EQ(player.lives, 2);
    EXPECT_EQ(player.score, 70);
    EXPECT_EQ(player.frame, 5);
}

} // namespace
