#include "draw.h"
#include "enemy.h"
#include "game.h"
#include "headless_window.h"
#include "level_world.h"
#include "media.h"
#include "player.h"
#include "route_play.h"
#include "shipped_routes.h"
#include "state_game_menu.h"
#include "state_game_running.h"
#include "tile_kind.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <vector>

using namespace shipped_routes;

namespace {

struct EnemyFacts {
    int16_t x, y;
    int32_t dir;
    uint8_t respawnTimer;
    bool operator==(const EnemyFacts&) const = default;
};

// What the route world and the running screen must agree on after every update.
struct PlayFacts {
    int16_t playerX, playerY;
    int lives;
    int goldLeft;
    int32_t score;
    int32_t timeLeft;
    std::vector<EnemyFacts> enemies;
    bool operator==(const PlayFacts&) const = default;
};

void PrintTo(const PlayFacts& facts, std::ostream* out) {
    *out << "player (" << facts.playerX << ", " << facts.playerY << "), lives " << facts.lives
         << ", gold left " << facts.goldLeft << ", score " << facts.score << ", time left "
         << facts.timeLeft << ", enemies";
    for (const EnemyFacts& enemy : facts.enemies) {
        *out << " (" << enemy.x << ", " << enemy.y << ") dir " << enemy.dir << " respawn "
             << static_cast<int>(enemy.respawnTimer) << ";";
    }
}

PlayFacts factsOf(const Game& game) {
    PlayFacts facts{game.player->x,
                    game.player->y,
                    game.lives(),
                    game.goldLeft(),
                    game.player->score,
                    levelTimer,
                    {}};
    for (const Enemy* enemy : game.enemies) {
        facts.enemies.push_back({enemy->x, enemy->y, enemy->dir, enemy->respawnTimer});
    }
    return facts;
}

// The game's own running screen installed in the world's game, at the level of the given
// position, started from the seed; a pass is the main loop's update and draw, shown on a memory
// bitmap standing in for the window.
class RunningScreen {
public:
    RunningScreen(Game& game, int position, unsigned seed) : game(game) {
        game.clearActors(); // the screen creates its own player
        game.userData.randomMode = 0;
        running = new State_GameRunning(&game);
        game.setState(running);
        std::srand(seed);
        running->position = static_cast<uint8_t>(position);
        game.startLevel(position);
    }
    ~RunningScreen() {
        if (game.player) {
            game.player->score = 0; // below the table: nobody types a name in these tests
        }
        game.setState(new State_GameMenu(&game));
    }
    RunningScreen(const RunningScreen&) = delete;
    RunningScreen& operator=(const RunningScreen&) = delete;

    void pass() {
        running->update();
        running->draw();
    }

    State_GameRunning* running;

private:
    HeadlessWindow window;
    Game& game;
};

class GameTickTest : public ::testing::TestWithParam<EnemyProof> {};

// The stored route played in the route world and, update by update, through the running screen.
TEST_P(GameTickTest, RouteWorldPlaysAsTheRunningScreen) {
    const EnemyProof& proof = GetParam();
    Route route = storedRoute(proof.level);
    ASSERT_TRUE(route.ok) << proof.level << ": " << route.error;
    int position = positionOf(proof.level);
    ASSERT_GE(position, 0) << proof.level << " is not shipped";
    std::vector<PlayFacts> routeWorld;
    RoutePlay play;
    {
        LevelWorld world(builtMapFile());
        ASSERT_TRUE(world.ok());
        std::srand(proof.seed);
        play = playRoute(world, position, route.runs, true,
                         [&](const Game& game) { routeWorld.push_back(factsOf(game)); });
    }
    ASSERT_TRUE(play.won()) << describe(play);
    LevelWorld world(builtMapFile());
    ASSERT_TRUE(world.ok());
    Game& game = world.play();
    int levelCount = game.mapSet.mapCount;
    RunningScreen running(game, position, proof.seed);
    std::vector<uint8_t> keys = keysPerUpdate(route.runs);
    for (size_t i = 0; i + 1 < routeWorld.size(); ++i) {
        holdKeys(keys[i]);
        running.pass();
        ASSERT_EQ(factsOf(game), routeWorld[i]) << "after update " << i + 1;
    }
    // The last gold: the screen counts the time bonus and goes on to the next level.
    holdKeys(keys[routeWorld.size() - 1]);
    running.pass();
    holdKeys(0);
    const PlayFacts& last = routeWorld.back();
    EXPECT_EQ(last.goldLeft, 0);
    EXPECT_EQ(running.running->position, (position + 1) % levelCount);
    EXPECT_EQ(game.player->score, last.score + (last.timeLeft + 99) / 100);
    EXPECT_EQ(game.lives(), last.lives);
}

std::string proofName(const ::testing::TestParamInfo<EnemyProof>& info) {
    return testNameOf(info.param.level);
}

INSTANTIATE_TEST_SUITE_P(ListedLevels, GameTickTest, ::testing::ValuesIn(enemyProofs()), proofName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(GameTickTest);

// An enemy a brick closes over is hidden for 255 frames, one a route world update, and then
// plays on, as in the game.
TEST(RouteWorldTest, CrushedEnemyIsActiveAgainAfter255Updates) {
    std::vector<EnemyProof> proofs = enemyProofs();
    ASSERT_FALSE(proofs.empty());
    LevelWorld world(builtMapFile());
    ASSERT_TRUE(world.ok());
    std::srand(1);
    world.startLevel(positionOf(proofs.front().level), true);
    Game& game = world.play();
    ASSERT_FALSE(game.enemies.empty());
    Enemy& enemy = *game.enemies.front();
    int brick = 0;
    while (game.mapSet.grid[brick] != Brick) {
        ++brick;
    }
    enemy.x = static_cast<int16_t>(brick / 32 * 16);
    enemy.y = static_cast<int16_t>(brick % 32 * 16);
    int32_t score = game.player->score;
    world.update();
    EXPECT_EQ(enemy.respawnTimer, 254) << "crushed, then drawn once";
    EXPECT_EQ(game.player->score, score + 15);
    const int16_t hiddenX = enemy.x;
    const int16_t hiddenY = enemy.y;
    for (int update = 2; update <= 255; ++update) {
        ASSERT_NE(enemy.respawnTimer, 0) << "before update " << update;
        world.update();
        ASSERT_EQ(enemy.x, hiddenX);
        ASSERT_EQ(enemy.y, hiddenY);
    }
    EXPECT_EQ(enemy.respawnTimer, 0);
    bool moved = false;
    for (int update = 0; update < 32 && !moved; ++update) {
        world.update();
        moved = enemy.x != hiddenX || enemy.y != hiddenY;
    }
    EXPECT_TRUE(moved) << "the enemy stays where it came back";
}

} // namespace
