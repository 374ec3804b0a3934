#include "headless_media.h"
#include "level_pack.h"
#include "level_world.h"
#include "map_file.h"
#include "route_play.h"
#include "shipped_levels.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string levelsDir = KRAMBOLT_LEVELS_DIR;

class HeadlessEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        media = std::make_unique<HeadlessMedia>();
        ASSERT_TRUE(media->ok());
    }
    void TearDown() override { media.reset(); }

private:
    std::unique_ptr<HeadlessMedia> media;
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new HeadlessEnvironment);

std::vector<uint8_t> builtMapFile() {
    std::ifstream in(std::string(KRAMBOLT_DATA_DIR) + "/maps.bin", std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>());
}

std::vector<std::string> shippedNames() {
    return readShippedLevels(levelsDir).names;
}

int positionOf(const std::string& level) {
    std::vector<std::string> names = shippedNames();
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == level) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

Route storedRoute(const std::string& level) {
    std::string text;
    if (!readWholeText(levelsDir + "/" + routeFileName(level), text)) {
        Route missing;
        missing.error =
            "no route file " + routeFileName(level) + " (run the find_routes_run target)";
        return missing;
    }
    return parseRoute(text);
}

std::string describe(const RoutePlay& play) {
    std::ostringstream text;
    text << "after " << play.updates << " updates: gold left " << play.goldLeft << ", player "
         << (play.alive ? "alive" : "dead") << ", level time left " << play.timeLeft;
    return text.str();
}

TEST(ShippedMapFileTest, HoldsExactlyTheShippedLevels) {
    std::vector<uint8_t> bytes = builtMapFile();
    ASSERT_EQ(bytes.size(), 131072u);
    ShippedLevels shipped = readShippedLevels(levelsDir);
    ASSERT_TRUE(shipped.ok) << shipped.error;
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
    return text.find("\n" + level + ":") != std::string::npos;
}

// The stored route wins the level as shipped, its enemies removed.
TEST_P(CompletionTest, StoredRouteTakesAllGoldInTime) {
    const std::string& level = GetParam();
    Route route = storedRoute(level);
    if (!route.ok && listedUnsolved(level)) {
        GTEST_SKIP() << level << " has no route yet: see levels/UNSOLVED.txt";
    }
    ASSERT_TRUE(route.ok) << level << ": " << route.error;
    LevelWorld world(builtMapFile());
    ASSERT_TRUE(world.ok());
    RoutePlay play = playRoute(world, positionOf(level), route.runs, false);
    EXPECT_TRUE(play.won()) << level << " is not completed by its route " << describe(play);
}

std::string testName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name;
    for (char c : info.param.substr(0, info.param.rfind('.'))) {
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, CompletionTest, ::testing::ValuesIn(shippedNames()),
                         testName);

TEST(CompletionTest, EveryShippedLevelHasARoute) {
    std::vector<std::string> names = shippedNames();
    ASSERT_FALSE(names.empty());
    for (const std::string& level : names) {
        EXPECT_TRUE(storedRoute(level).ok || listedUnsolved(level)) << level;
    }
}

// levels/enemy-proofs.txt: "LEVEL_FILE SEED" lines; the stored route also wins with the
// level's enemies when the random generator is seeded so before the level starts.
struct EnemyProof {
    std::string level;
    unsigned seed;
};

std::vector<EnemyProof> enemyProofs() {
    std::vector<EnemyProof> proofs;
    std::string text;
    readWholeText(levelsDir + "/enemy-proofs.txt", text);
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        EnemyProof proof;
        if (!line.empty() && line[0] != ';' && words >> proof.level >> proof.seed) {
            proofs.push_back(proof);
        }
    }
    return proofs;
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
    std::srand(proof.seed);
    RoutePlay play = playRoute(world, position, route.runs, true);
    EXPECT_FALSE(world.play().enemies.empty()) << proof.level << " has no enemies to prove";
    EXPECT_TRUE(play.won()) << proof.level << " with enemies at seed " << proof.seed << " "
                            << describe(play);
}

std::string proofName(const ::testing::TestParamInfo<EnemyProof>& info) {
    std::string name;
    for (char c : info.param.level.substr(0, info.param.level.rfind('.'))) {
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(ListedLevels, EnemyProofTest, ::testing::ValuesIn(enemyProofs()),
                         proofName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(EnemyProofTest);

// Nobody has shown that a level can be won against its enemies until it has a proof.
TEST(EnemyProofListTest, EveryLevelWithEnemiesIsListed) {
    std::vector<EnemyProof> proofs = enemyProofs();
    LevelWorld world(builtMapFile());
    ASSERT_TRUE(world.ok());
    std::vector<std::string> names = shippedNames();
    for (size_t position = 0; position < names.size(); ++position) {
        world.startLevel(static_cast<int>(position), true);
        if (world.play().enemies.empty()) {
            continue;
        }
        bool listed = false;
        for (const EnemyProof& proof : proofs) {
            listed = listed || proof.level == names[position];
        }
        EXPECT_TRUE(listed) << names[position] << " has enemies but no line in enemy-proofs.txt";
    }
}

} // namespace
