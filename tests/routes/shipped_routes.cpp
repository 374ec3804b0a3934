/*
 * Implements the helpers that the route tests share. They read the built maps.bin, the shipped
 * level names in order, each level's stored route and the enemy-proof list from the levels
 * directory. They also make test names and failure texts. A global GoogleTest environment creates
 * one HeadlessMedia before any test runs, fails setup if it is not ok, and destroys it after all
 * tests. The reading helpers reread their files on every call, and positionOf rereads the names
 * each time it is called.
 */
#include "shipped_routes.h"

#include "headless_media.h"
#include "level_pack.h"
#include "shipped_levels.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

namespace shipped_routes {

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

// AddGlobalTestEnvironment takes ownership of the environment; storing its result in a
// namespace-scope constant registers it during static initialisation, before the tests run.
[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new HeadlessEnvironment);

} // namespace

std::vector<uint8_t> builtMapFile() {
    // A missing or unreadable file gives an empty vector rather than an error.
    std::ifstream in(std::string(KRAMBOLT_DATA_DIR) + "/maps.bin", std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>());
}

std::vector<std::string> shippedNames() {
    return readShippedLevels(levelsDir).names;
}

// A linear search over freshly read names; -1 means the level is not shipped, which callers assert
// against.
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
    // Without the file, the Route returned carries only this error text; a file that is present is
    // judged by parseRoute alone.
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

std::vector<EnemyProof> enemyProofs() {
    std::vector<EnemyProof> proofs;
    std::string text;
    readWholeText(levelsDir + "/enemy-proofs.txt", text);
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        EnemyProof proof;
        // A line counts only if it is not empty, does not start with ';' and gives both a level
        // word and an unsigned seed; other lines are dropped without notice, and words after the
        // seed are ignored.
        if (!line.empty() && line[0] != ';' && words >> proof.level >> proof.seed) {
            proofs.push_back(proof);
        }
    }
    return proofs;
}

void PrintTo(const EnemyProof& proof, std::ostream* out) {
    *out << proof.level << " at seed " << proof.seed;
}

std::string testNameOf(const std::string& level) {
    std::string name;
    // The name is cut at the last '.', so "level 3.txt" becomes "level_3"; a name without a dot is
    // kept whole, because rfind returns npos and substr then takes the whole string.
    for (char c : level.substr(0, level.rfind('.'))) {
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    return name;
}

} // namespace shipped_routes
