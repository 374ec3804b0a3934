/*
 * Checks the shipped levels against the built map file and their stored routes. The built maps.bin
 * must equal the packing of levels/ and load exactly the shipped levels. Each shipped level's
 * stored route must win it with enemies removed, unless the route is not ok and
 * levels/UNSOLVED.txt lists the level. Each level in enemy-proofs.txt must also be won with
 * enemies after rand is seeded with its seed. A last check starts every shipped level with enemies
 * and requires each one that has any to appear in that list; every case builds its own LevelWorld
 * from the built file.
 */
#include "level_pack.h"
#include "level_world.h"
#include "route_play.h"
#include "shipped_levels.h"
#include "shipped_routes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace shipped_routes;

namespace {

const std::string levelsDir = KRAMBOLT_LEVELS_DIR;

TEST(ShippedMapFileTest, HoldsExactlyTheShippedLevels) {
    std::vector<uint8_t> bytes = builtMapFile();
    ASSERT_EQ(bytes.size(), 131072u);
    ShippedLevels shipped = readShippedLevels(levelsDir);
    ASSERT_TRUE(shipped.ok) << shipped.error;
    // Comparing the whole byte vectors catches a maps.bin that was not rebuilt after a level text
    // changed, even when its size is still right.
    EXPECT_TRUE(bytes == shipped.mapFile) << "maps.bin is out of date with levels/";
    LevelWorld world(bytes);
    ASSERT_TRUE(world.ok());
    EXPECT_EQ(world.play().mapSet.mapCount, shipped.names.size());
}

class CompletionTest : public ::testing::TestWithParam<std::string> {};

// A level that the search tool could not solve is listed in levels/UNSOLVED.txt for its designer.
bool listedUnsolved(const std::string& level) {
    std::string text;
    readWholeText(levelsDir + "/UNSOLVED.txt", text);
    // The name must follow a newline and be followed by a colon, so a line for "aa.txt" does not
    // count as a listing of "a.txt".
    return text.find("\n" + level + ":") != std::string::npos;
}

// The stored route wins the level as shipped, its enemies removed.
TEST_P(CompletionTest, StoredRouteTakesAllGoldInTime) {
    const std::string& level = GetParam();
    Route route = storedRoute(level);
    // A level is skipped only when its route is not ok and it is listed as unsolved; a route that
    // is not ok for an unlisted level fails at the next assertion.
    if (!route.ok && listedUnsolved(level)) {
        GTEST_SKIP() << level << " has no route yet: see levels/UNSOLVED.txt";
    }
    ASSERT_TRUE(route.ok) << level << ": " << route.error;
    LevelWorld world(builtMapFile());
    ASSERT_TRUE(world.ok());
    // The false argument plays the level without its enemies, so this case needs no seed before
    // it.
    RoutePlay play = playRoute(world, positionOf(level), route.runs, false);
    EXPECT_TRUE(play.won()) << level << " is not completed by its route " << describe(play);
}

std::string testName(const ::testing::TestParamInfo<std::string>& info) {
    return testNameOf(info.param);
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, CompletionTest, ::testing::ValuesIn(shippedNames()),
                         testName);

// The counterpart of the skip above: an unlisted level without a usable route fails here, even
// though its completion case has already failed on its own.
TEST(CompletionTest, EveryShippedLevelHasARoute) {
    std::vector<std::string> names = shippedNames();
    ASSERT_FALSE(names.empty());
    for (const std::string& level : names) {
        EXPECT_TRUE(storedRoute(level).ok || listedUnsolved(level)) << level;
    }
}

class EnemyProofTest : public ::testing::TestWithParam<EnemyProof> {};

TEST_P(EnemyProofTest, StoredRouteWinsWithEnemiesAtSeed) {
    const EnemyProof& proof = GetParam();
    Route route = storedRoute(proof.level);
    ASSERT_TRUE(route.ok) << proof.level << ": " << route.error;
    int position = positionOf(proof.level);
    ASSERT_GE(position, 0) << proof.level << " is not shipped";
    LevelWorld world(builtMapFile());
    ASSERT_TRUE(world.ok());
    // The seed must be set before playRoute starts the level, because the proof holds only for the
    // enemies' moves that follow from this seed.
    std::srand(proof.seed);
    RoutePlay play = playRoute(world, position, route.runs, true);
    // A proof for a level that has no enemies would prove nothing, so the started level must have
    // at least one.
    EXPECT_FALSE(world.play().enemies.empty()) << proof.level << " has no enemies to prove";
    EXPECT_TRUE(play.won()) << proof.level << " with enemies at seed " << proof.seed << " "
                            << describe(play);
}

std::string proofName(const ::testing::TestParamInfo<EnemyProof>& info) {
    return testNameOf(info.param.level);
}

INSTANTIATE_TEST_SUITE_P(ListedLevels, EnemyProofTest, ::testing::ValuesIn(enemyProofs()),
                         proofName);
// An empty or missing enemy-proofs.txt gives this suite no cases, which GoogleTest would otherwise
// report as an error.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(EnemyProofTest);

// Nobody has shown that a level can be won against its enemies until it has a proof.
TEST(EnemyProofListTest, EveryLevelWithEnemiesIsListed) {
    std::vector<EnemyProof> proofs = enemyProofs();
    LevelWorld world(builtMapFile());
    ASSERT_TRUE(world.ok());
    std::vector<std::string> names = shippedNames();
    for (size_t position = 0; position < names.size(); ++position) {
        // Every level is started with enemies on the same world, only to see whether it has any.
        world.startLevel(static_cast<int>(position), true);
        if (world.play().enemies.empty()) {
            continue;
        }
        bool listed = false;
        for (const EnemyProof& proof : proofs) {
            // Whole file names are compared, so a proof listed under any other spelling of the
            // name does not count.
            listed = listed || proof.level == names[position];
        }
        EXPECT_TRUE(listed) << names[position] << " has enemies but no line in enemy-proofs.txt";
    }
}

} // namespace
