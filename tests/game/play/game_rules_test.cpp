/*
 * Tests the game's rules on a level where three walled-in enemies cannot move. It covers start
 * positions, the score for enemies crushed by a closing cell, a touching enemy against a hidden
 * one, the lives and score display, and updates without a player or without enemies. The fixture
 * starts and runs the boxed level, then drives it by writing cells and actor positions directly
 * before calling update. For the display tests it clears the back buffer and samples pixels or
 * text after a draw.
 */
#include "draw.h"
#include "enemy.h"
#include "media.h"
#include "player.h"
#include "test_game.h"
#include "test_maps.h"
#include "test_media.h"
#include "tile_kind.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

using test_maps::mapFromRows;

namespace {

// Three enemies boxed in by bricks so that they never move, the player far to their right on a
// brick floor, and one gold out of reach so that the level never completes.
test_maps::MapCells boxedEnemies() {
    // Enemies stand in columns 1, 3 and 5 with a brick on each side and a full brick row beneath.
    // Those columns give the pixel x values 16, 48 and 80 checked below, and column 28 puts the
    // player at 448. The blank strings are the rows between the floor and the gold's row.
    return mapFromRows({
        "#E#E#E#.....................P...",
        "################################",
        "",
        "",
        "",
        "...............................$",
    });
}

class GameRulesTest : public test_game::GameTest {
protected:
    // startRunning is what gives the game a player. The test near the end that skips it sees
    // update and drawActors do nothing.
    void SetUp() override {
        startGame({boxedEnemies()});
        startRunning();
    }

    // A refilled hole closing on the enemy where it stands.
    void closeCellOn(const Enemy& enemy) { cell(enemy.x / 16, enemy.y / 16) = Brick; }
};

// Enemy i stands at 16 + 32 * i because the map places one in every second column from column 1,
// all in row 0.
TEST_F(GameRulesTest, LevelStartPlacesEnemiesInSpawnOrder) {
    ASSERT_EQ(game->enemies.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(game->enemies[i]->x, 16 + 32 * static_cast<int>(i));
        EXPECT_EQ(game->enemies[i]->y, 0);
    }
    EXPECT_EQ(player().x, 28 * 16);
    EXPECT_EQ(levelTimer, 12000);
}

// crushedPerUpdate holds one list of enemy indices per update, and scoreAfterUpdate holds the
// running score after each of those updates. Both vectors must be the same length, since one index
// walks them together.
struct CrushCase {
    const char* label;
    std::vector<std::vector<int>> crushedPerUpdate; // enemy indices whose cell closes
    std::vector<int> scoreAfterUpdate;
};

// gtest names a failing parameter with this PrintTo, printing its label instead of raw bytes.
void PrintTo(const CrushCase& c, std::ostream* out) {
    *out << c.label;
}

class CrushScoringTest : public GameRulesTest, public ::testing::WithParamInterface<CrushCase> {};

// Traced from the cases: one crush gives 15, two in one update give 15 + 20 = 35, and three give
// 15 + 20 + 25 = 60. Crushes in separate updates each start again at 15, giving 15 and then 30.
// Every crushed enemy has respawnTimer 255 right after its update.
TEST_P(CrushScoringTest, FirstCrushOfAnUpdateGives15AndEachFurther5More) {
    const CrushCase& c = GetParam();
    for (size_t u = 0; u < c.crushedPerUpdate.size(); ++u) {
        for (int index : c.crushedPerUpdate[u]) {
            closeCellOn(*game->enemies[index]);
        }
        game->update();
        for (int index : c.crushedPerUpdate[u]) {
            EXPECT_EQ(game->enemies[index]->respawnTimer, 255) << "update " << u;
        }
        EXPECT_EQ(player().score, c.scoreAfterUpdate[u]) << "update " << u;
        game->drawActors(); // as in play: one draw after every update
    }
    EXPECT_EQ(player().alive, 1);
}

// In HiddenEnemyScoresNoMore, enemy 1 is crushed and then an update runs with no new crush. The
// score staying at 15 shows that an enemy already crushed is not counted again.
INSTANTIATE_TEST_SUITE_P(
    Crushes, CrushScoringTest,
    ::testing::Values(CrushCase{"TwoInOneUpdate", {{0, 1}}, {35}},
                      CrushCase{"ThreeInOneUpdate", {{0, 1, 2}}, {60}},
                      CrushCase{"InDifferentUpdates", {{0}, {2}}, {15, 30}},
                      CrushCase{"HiddenEnemyScoresNoMore", {{1}, {}}, {15, 15}}),
    [](const ::testing::TestParamInfo<CrushCase>& info) { return info.param.label; });

// Enemy 0 is crushed while enemy 2 is put on the player's position in the same update. The player
// dies, yet the 15 points still count. Each call of loseLifeIfDead returns true and takes one
// life, 3 to 2 to 1, because alive stays 0.
TEST_F(GameRulesTest, TouchAndCrushInOneUpdateKillAndStillScore) {
    closeCellOn(*game->enemies[0]);
    Enemy& toucher = *game->enemies[2];
    toucher.x = player().x;
    toucher.y = player().y;
    game->update();
    EXPECT_EQ(player().alive, 0);
    EXPECT_EQ(player().score, 15);
    EXPECT_TRUE(game->loseLifeIfDead());
    EXPECT_EQ(game->lives(), 2);
    EXPECT_TRUE(game->loseLifeIfDead()) << "the player stays dead until the next level start";
    EXPECT_EQ(game->lives(), 1);
}

// Once enemy 0's respawnTimer is 255, moving it onto the player kills nobody, and loseLifeIfDead
// reports false.
TEST_F(GameRulesTest, HiddenEnemyCannotKill) {
    Enemy& enemy = *game->enemies[0];
    closeCellOn(enemy);
    game->update();
    ASSERT_EQ(enemy.respawnTimer, 255);
    game->drawActors();
    enemy.x = player().x;
    enemy.y = player().y;
    game->update();
    EXPECT_EQ(player().alive, 1);
    EXPECT_FALSE(game->loseLifeIfDead());
}

// EXPECT_EXIT runs createPlayer in a child process that must exit with code 1. The empty pattern
// accepts any stderr output.
TEST_F(GameRulesTest, CreatingASecondPlayerEndsTheProcess) {
    EXPECT_EXIT(game->createPlayer(), ::testing::ExitedWithCode(1), "");
}

// iconsAt lists the left x of each icon expected and noIconAt the x values where none may be. Both
// are sampled 8 pixels in, at y 520.
struct LivesCase {
    int lives;
    std::vector<int> iconsAt;
    std::vector<int> noIconAt;
};

void PrintTo(const LivesCase& c, std::ostream* out) {
    *out << c.lives << " lives";
}

class LifeIconsTest : public GameRulesTest, public ::testing::WithParamInterface<LivesCase> {};

// Icons run leftward from x 496 in steps of 16. Three lives give icons at 496 and 480 with none at
// 464. One, zero or minus one life leaves 496 empty.
TEST_P(LifeIconsTest, OneIconFewerThanLivesFromTheRightEdge) {
    const LivesCase& c = GetParam();
    player().lives = static_cast<int8_t>(c.lives);
    // Clearing first means any non-zero sample can only come from drawLivesAndScore.
    clear_bitmap(backBuffer);
    game->drawLivesAndScore();
    for (int x : c.iconsAt) {
        EXPECT_EQ(test_media::pixel(backBuffer, x + 8, 520), test_media::spriteColour(ASSET_PLAYER))
            << "icon at x " << x;
    }
    for (int x : c.noIconAt) {
        EXPECT_EQ(test_media::pixel(backBuffer, x + 8, 520), 0u) << "no icon at x " << x;
    }
}

INSTANTIATE_TEST_SUITE_P(Lives, LifeIconsTest,
                         ::testing::Values(LivesCase{3, {496, 480}, {464}}, LivesCase{1, {}, {496}},
                                           LivesCase{0, {}, {496}}, LivesCase{-1, {}, {496}}));

// Right-aligned at 80, the two 8-pixel digits of 42 start at x 64.
TEST_F(GameRulesTest, ScoreIsDrawnRightAlignedAtX80) {
    player().score = 42;
    clear_bitmap(backBuffer);
    game->drawLivesAndScore();
    EXPECT_TRUE(test_game::showsText(backBuffer, "42", 64, 513, -1));
}

using GameTest = test_game::GameTest;

// Without startRunning there is no player. The queued hole keeps its refill countdown of 100 and
// stays queued, and pixel (8, 8) stays clear.
TEST_F(GameTest, UpdateAndDrawActorsWithoutPlayerDoNothing) {
    startGame({boxedEnemies()});
    game->mapSet.queueHole(3, 1);
    clear_bitmap(backBuffer);
    game->update();
    game->drawActors();
    EXPECT_EQ(game->mapSet.refillCountdown, 100) << "the holes are not refilled without a player";
    EXPECT_EQ(game->mapSet.holes.size(), 1u);
    EXPECT_EQ(test_media::pixel(backBuffer, 8, 8), 0u);
}

// K digs below-right of the player in column 0, so cell (1, 1) empties in the first update, and
// that update drops the countdown from 100 to 99. The 99 further updates bring the refill, which
// turns the cell back to Brick and empties the hole list.
TEST_F(GameTest, UpdateWithoutEnemiesRunsThePlayerAndTheRefilling) {
    startGame({mapFromRows({"P.......$", "#########"})});
    startRunning();
    EXPECT_TRUE(game->enemies.empty());
    key[KEY_K] = 1;
    game->update();
    // Released at once so the refill updates that follow dig nothing more.
    key[KEY_K] = 0;
    EXPECT_EQ(cell(1, 1), Empty) << "dug to the lower right";
    ASSERT_EQ(game->mapSet.holes.size(), 1u);
    EXPECT_EQ(game->mapSet.refillCountdown, 99);
    for (int i = 0; i < 99; ++i) {
        game->update();
    }
    EXPECT_EQ(cell(1, 1), Brick);
    EXPECT_TRUE(game->mapSet.holes.empty());
}

} // namespace
