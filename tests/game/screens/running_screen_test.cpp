/*
 * Tests the running screen, State_GameRunning: how a level starts, the level timer, the completion
 * bonus, the map order, restarting after a death, the end of a game and drawing. start() starts a
 * game on maps built from rows, sets the order mode and makes the running screen current; most
 * tests then drive it with pass. goldAndBoxedEnemy gives an enemy that cannot leave its spawn.
 * noGold maps complete on their first update and carry a marker cell, so the loaded map can be
 * told apart.
 */
#include "draw.h"
#include "enemy.h"
#include "main_loop.h"
#include "media.h"
#include "player.h"
#include "state_game_menu.h"
#include "state_game_running.h"
#include "test_game.h"
#include "test_keyboard.h"
#include "test_maps.h"
#include "test_media.h"
#include "tile_kind.h"

#include <gtest/gtest.h>

#include <ostream>

#include <chrono>
#include <thread>

using test_maps::MapCells;
using test_maps::mapFromRows;

namespace {

// The player on a brick floor, one gold to his left and one far away, an enemy boxed in by
// bricks so that it stays on its spawn point.
MapCells goldAndBoxedEnemy() {
    return mapFromRows({
        "$P.......#E#.......$",
        "####################",
    });
}

// A map without gold, told apart from others by the kind of its top-right cell.
MapCells noGold(int marker) {
    MapCells cells = mapFromRows({"P", "#"});
    // Index 31 * 32 + 0 is the cell the tests read back as cell(31, 0).
    cells[31 * 32 + 0] = static_cast<int8_t>(marker);
    return cells;
}

class RunningScreenTest : public test_game::GameTest {
protected:
    void start(const std::vector<MapCells>& maps, int randomMode = 0) {
        startGame(maps);
        game->userData.randomMode = static_cast<uint8_t>(randomMode);
        // The pointer does not own the screen and is only valid while that screen stays current.
        runningScreen = startRunning();
    }

    // One cell's walk with the key held for the update that starts it; afterwards the player
    // is at rest in the next cell.
    void walk(int k, int alsoHeld = 0) {
        key[k] = 1;
        key[alsoHeld] = static_cast<char>(alsoHeld != 0);
        pass();
        key[k] = 0;
        key[alsoHeld] = 0;
        // The key starts the walk in the first pass; 16 more passes finish the move into the next
        // cell.
        for (int i = 0; i < 16; ++i) {
            pass();
        }
        ASSERT_EQ(player().steps, 0);
    }

    // Another thread lets go of the key, as Allegro's keyboard thread would.
    std::thread releaseLater(int k) {
        // The key is held when the pass starts and is let go 50 ms later from another thread.
        return std::thread([k] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            key[k] = 0;
        });
    }

    bool menuIsCurrent() const { return dynamic_cast<State_GameMenu*>(currentState) != nullptr; }

    State_GameRunning* runningScreen = nullptr;
};

TEST_F(RunningScreenTest, StartsAGameOnTheFirstMap) {
    start({goldAndBoxedEnemy()});
    EXPECT_EQ(runningScreen->position, 0);
    EXPECT_EQ(runningScreen->levelCount, 1);
    EXPECT_EQ(player().lives, 3);
    EXPECT_EQ(player().score, 0);
    // 12000 updates at 100 per second is two minutes, which the draw test sees as 2:00.
    EXPECT_EQ(levelTimer, 12000);
    EXPECT_EQ(game->goldLeft(), 2);
}

TEST_F(RunningScreenTest, TimerCountsDownAndStopsAtMinusOne) {
    start({goldAndBoxedEnemy()});
    pass();
    EXPECT_EQ(levelTimer, 11999);
    levelTimer = 0;
    pass();
    EXPECT_EQ(levelTimer, -1);
    pass();
    EXPECT_EQ(levelTimer, -1);
    EXPECT_EQ(player().score, 0) << "running out of time changes nothing else";
}

TEST_F(RunningScreenTest, MapWithoutGoldCompletesAtOnceWith120Points) {
    start({noGold(7)});
    pass();
    // The first update counts 12000 down to 11999, and 11999 still starts 120 seconds, so the
    // bonus is 120.
    EXPECT_EQ(player().score, 120);
    EXPECT_EQ(runningScreen->position, 0) << "a one-map set wraps to its only map";
    EXPECT_EQ(levelTimer, 12000);
    EXPECT_EQ(player().lives, 3);
}

struct BonusCase {
    int32_t timerAfterCountdown;
    int bonus;
};

void PrintTo(const BonusCase& c, std::ostream* out) {
    *out << "timer " << c.timerAfterCountdown << " bonus " << c.bonus;
}

class TimeBonusTest : public RunningScreenTest, public ::testing::WithParamInterface<BonusCase> {};

TEST_P(TimeBonusTest, OnePointPerStartedSecond) {
    start({noGold(7)});
    int32_t t = GetParam().timerAfterCountdown;
    // The timer is set one above the wanted value so that the pass's countdown lands on it; -1 is
    // set as it is because the timer stays at -1. The bonus rounds up to whole hundreds: 100 gives
    // 1 and 101 gives 2.
    levelTimer = t < 0 ? t : t + 1;
    pass();
    EXPECT_EQ(player().score, GetParam().bonus);
    EXPECT_EQ(levelTimer, 12000) << "the next level has started";
}

INSTANTIATE_TEST_SUITE_P(Timers, TimeBonusTest,
                         ::testing::Values(BonusCase{-1, 0}, BonusCase{0, 0}, BonusCase{1, 1},
                                           BonusCase{100, 1}, BonusCase{101, 2},
                                           BonusCase{11999, 120}));

TEST_F(RunningScreenTest, PositionsWrapAndTheRandomOrderStays) {
    start({noGold(7), noGold(8), noGold(9)}, 1);
    // The shuffled order is copied so the test can check that it is not shuffled again when the
    // positions wrap.
    uint8_t order[3] = {game->mapSet.order[0], game->mapSet.order[1], game->mapSet.order[2]};
    const int expectedPositions[] = {1, 2, 0, 1};
    for (int expected : expectedPositions) {
        pass();
        ASSERT_EQ(runningScreen->position, expected);
        // The maps carry markers 7, 8 and 9, so the marker read here shows that position p loaded
        // map order[p].
        EXPECT_EQ(cell(31, 0), 7 + order[expected]) << "map of the shuffled order";
        EXPECT_TRUE(
            test_game::showsText(::screen, "Level " + std::to_string(expected + 1), 384, 513, -1));
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(game->mapSet.order[i], order[i]);
    }
    test_keyboard::scriptLine("Bonus"); // 480 points rank when the game ends
}

TEST_F(RunningScreenTest, LinearModePlaysTheMapsInFileOrder) {
    start({noGold(7), noGold(8)});
    EXPECT_EQ(cell(31, 0), 7);
    pass();
    EXPECT_EQ(cell(31, 0), 8);
    pass();
    EXPECT_EQ(cell(31, 0), 7);
}

TEST_F(RunningScreenTest, RestartAfterADeathRestoresTheLevel) {
    start({goldAndBoxedEnemy()});
    walk(KEY_LEFT, KEY_K); // digs (2, 1) as the walk to the gold starts
    ASSERT_EQ(player().x, 0);
    pass(); // at rest in the gold's cell: it is taken
    ASSERT_EQ(cell(2, 1), Empty);
    ASSERT_EQ(game->goldLeft(), 1);
    ASSERT_EQ(player().score, 10);
    // The enemy is moved away so that the restart must put it back on its spawn at x 160.
    game->enemies[0]->x = 288;
    walk(KEY_RIGHT);
    ASSERT_EQ(player().x, 16);
    ASSERT_GT(game->mapSet.scentAt(0, 0), 0u);

    cell(1, 0) = Brick; // a hole closing on the player
    // The death keeps the score of 10 but restores the map: the dug brick, the taken gold, the
    // start cell, the holes, the scent and the enemy, with the timer back at 12000.
    pass();

    EXPECT_EQ(player().lives, 2);
    EXPECT_EQ(player().alive, 1);
    EXPECT_EQ(player().score, 10);
    EXPECT_EQ(player().x, 16);
    EXPECT_EQ(player().y, 0);
    EXPECT_EQ(levelTimer, 12000);
    EXPECT_EQ(cell(2, 1), Brick);
    EXPECT_EQ(cell(0, 0), Gold);
    EXPECT_EQ(cell(1, 0), PlayerStart);
    // The centres of cells (2, 1) and (0, 0), at 40,24 and 8,8, show that the level layer was
    // redrawn from the restored cells.
    EXPECT_EQ(test_media::pixel(levelLayer, 2 * 16 + 8, 16 + 8) & 0xF00000u, 0x100000u);
    EXPECT_EQ(test_media::pixel(levelLayer, 8, 8) & 0xF00000u, 0x400000u);
    EXPECT_EQ(game->goldLeft(), 2);
    EXPECT_TRUE(game->mapSet.holes.empty());
    EXPECT_EQ(game->mapSet.refillCountdown, 100);
    for (uint32_t scent : game->mapSet.scent) {
        ASSERT_EQ(scent, 0u);
    }
    ASSERT_EQ(game->enemies.size(), 1u);
    EXPECT_EQ(game->enemies[0]->x, 160);
    EXPECT_EQ(game->enemies[0]->y, 0);
    EXPECT_EQ(game->enemies[0]->steps, 0);
    EXPECT_TRUE(menuIsCurrent() == false);
}

TEST_F(RunningScreenTest, LastGoldTakenAsThePlayerIsKilledCompletesTheLevel) {
    start({mapFromRows({"P$.......#E#", "############"})});
    walk(KEY_RIGHT);
    ASSERT_EQ(player().x, 16);
    Enemy& enemy = *game->enemies[0];
    enemy.x = 16;
    enemy.y = 0;
    // This is the bonus the pass will add: the timer after its countdown, rounded up to hundreds.
    int32_t bonus = (levelTimer - 1 + 99) / 100;
    pass();
    // Taking the last gold completes the level in the same update, so no life is lost.
    EXPECT_EQ(player().lives, 3);
    EXPECT_EQ(player().alive, 1);
    EXPECT_EQ(player().score, 10 + bonus);
    EXPECT_EQ(player().x, 0) << "back on the start cell of the next level";
    EXPECT_EQ(game->goldLeft(), 1);
}

TEST_F(RunningScreenTest, LastLifeLostReloadsThenReturnsToTheMenu) {
    start({goldAndBoxedEnemy()});
    player().lives = 1;
    cell(1, 0) = Brick;
    // Losing the last life first reloads the level; only the next pass returns to the menu and
    // clears the player and the enemies.
    pass();
    ASSERT_FALSE(menuIsCurrent());
    EXPECT_EQ(player().lives, 0);
    EXPECT_EQ(cell(1, 0), PlayerStart);
    pass();
    EXPECT_TRUE(menuIsCurrent());
    EXPECT_EQ(game->player, nullptr);
    EXPECT_TRUE(game->enemies.empty());
}

TEST_F(RunningScreenTest, EscHeldWhileDyingEndsTheGameWithoutLosingALife) {
    start({goldAndBoxedEnemy()});
    cell(1, 0) = Brick;
    key[KEY_ESC] = 1;
    std::thread releaser = releaseLater(KEY_ESC);
    pass();
    releaser.join();
    EXPECT_TRUE(menuIsCurrent());
    EXPECT_EQ(game->player, nullptr);
    EXPECT_TRUE(game->enemies.empty());
    // The pass counted one update off 12000, and nothing reloaded the map afterwards.
    EXPECT_EQ(levelTimer, 11999) << "the map was not reloaded";
}

TEST_F(RunningScreenTest, DrawShowsTheLevelAndTheStatusRow) {
    start({goldAndBoxedEnemy()});
    runningScreen->draw();
    EXPECT_EQ(test_media::pixel(backBuffer, 8, 8) & 0xF00000u, 0x400000u) << "the level layer";
    // (24, 8) is the centre of the player's start cell (1, 0).
    EXPECT_EQ(test_media::pixel(backBuffer, 16 + 8, 8), test_media::spriteColour(ASSET_PLAYER));
    EXPECT_TRUE(test_game::showsText(backBuffer, "Level 1", 384, 513, -1));
    EXPECT_TRUE(test_game::showsText(backBuffer, "2:00", 150, 513, -1));
}

} // namespace
