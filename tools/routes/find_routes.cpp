// Finds a route for every shipped level, with its enemies removed, and stores it beside the level
// as NN-name.route; levels without a route are listed in UNSOLVED.txt, which goes when all are
// solved. Usage: find_routes LEVELS_DIR [LEVEL_FILE...] (default: every level of order.txt; a
// level whose stored route still wins is kept as it is unless --all is given).
// find_routes --enemy-proofs LEVELS_DIR lists in enemy-proofs.txt the levels whose route also
// wins with the enemies at a fixed seed.

#include "headless_media.h"
#include "level_pack.h"
#include "level_world.h"
#include "route_play.h"
#include "route_search.h"
#include "shipped_levels.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::string writeRoute(const std::string& levelsDir, const std::string& level,
                       const std::vector<RouteRun>& runs, const RoutePlay& play) {
    std::string text = formatRoute(
        runs, {"Route for " + level + ", found by tools/routes/find_routes.",
               "Keys held per update, one run a line: L R U D arrows, J K dig left/right, - none,",
               "joined by +, then the number of updates. Takes all the gold in " +
                   std::to_string(play.updates) + " of 12000 updates."});
    return writeWholeFile(levelsDir + "/" + routeFileName(level),
                          std::vector<uint8_t>(text.begin(), text.end()));
}

bool wanted(const std::vector<std::string>& names, const std::string& level) {
    if (names.empty()) {
        return true;
    }
    for (const std::string& name : names) {
        if (name == level) {
            return true;
        }
    }
    return false;
}

bool storedRouteWins(LevelWorld& world, int position, const std::string& routePath) {
    std::string text;
    if (!readWholeText(routePath, text)) {
        return false;
    }
    Route route = parseRoute(text);
    return route.ok && playRoute(world, position, route.runs, false).won();
}

SearchResult searchWithGrowingLimits(LevelWorld& world, int position) {
    SearchLimits limits;
    SearchResult result;
    for (int round = 0; round < 3; ++round) {
        limits.digFirst = round > 0;
        limits.detail = round == 0   ? StateDetail::GoldAndPlace
                        : round == 1 ? StateDetail::Holes
                                     : StateDetail::Exact;
        result = searchRoute(world, position, limits);
        if (result.found) {
            break;
        }
        if (std::getenv("FIND_ROUTES_TRACE")) {
            std::fprintf(stderr, "round %d: %s\n", round, result.stuckAt.c_str());
        }
        limits.beamWidth *= 4;
        limits.expansionsPerStart *= 3;
        limits.goldPerStart *= 2;
    }
    return result;
}

constexpr unsigned kSeedsTried = 300;

// The first seed at which the stored route also wins with the level's enemies, or 0.
unsigned winningSeed(LevelWorld& world, int position, const std::vector<RouteRun>& runs) {
    for (unsigned seed = 1; seed <= kSeedsTried; ++seed) {
        std::srand(seed);
        if (playRoute(world, position, runs, true).won()) {
            return seed;
        }
    }
    return 0;
}

constexpr unsigned kSeedsSearched = 3;
constexpr int kEnemyRounds = 6;

// Each pair of rounds looks wider than the one before: first walks, then digs first with the
// holes told apart.
SearchLimits enemySearchLimits(unsigned seed, int round) {
    SearchLimits limits;
    limits.withEnemies = true;
    limits.seed = seed;
    limits.digFirst = round % 2 == 1;
    limits.detail = round % 2 == 0 ? StateDetail::GoldAndPlace : StateDetail::Holes;
    for (int wider = 0; wider < round / 2; ++wider) {
        limits.beamWidth *= 4;
        limits.expansionsPerStart *= 4;
        limits.goldPerStart *= 2;
    }
    return limits;
}

// A route found with the enemies at a seed, which then also wins without them (the player moves
// alike; only the enemies can end his run); the seed, or 0. Every seed is tried in a round
// before the next, wider round.
unsigned searchWithEnemies(LevelWorld& world, int position, std::vector<RouteRun>& runs) {
    for (int round = 0; round < kEnemyRounds; ++round) {
        for (unsigned seed = 1; seed <= kSeedsSearched; ++seed) {
            SearchResult result = searchRoute(world, position, enemySearchLimits(seed, round));
            if (!result.found) {
                std::printf("  round %d, seed %u: took %d of %d gold at best; %s\n", round, seed,
                            result.goldTakenBest, result.goldTotal, result.stuckAt.c_str());
                continue;
            }
            std::srand(seed);
            bool withEnemies = playRoute(world, position, result.runs, true).won();
            if (withEnemies && playRoute(world, position, result.runs, false).won()) {
                runs = result.runs;
                return seed;
            }
        }
    }
    return 0;
}

// Writes enemy-proofs.txt: for each level with enemies, the seed at which its route wins.
int findEnemyProofs(LevelWorld& world, const ShippedLevels& shipped, const std::string& levelsDir) {
    std::string text =
        "; Levels whose stored route also wins with their enemies: LEVEL_FILE SEED,\n"
        "; the seed given to srand right before the level starts. Made by\n"
        "; find_routes --enemy-proofs; levels without enemies need no line.\n";
    for (size_t position = 0; position < shipped.names.size(); ++position) {
        const std::string& level = shipped.names[position];
        std::string routeText;
        Route route;
        if (readWholeText(levelsDir + "/" + routeFileName(level), routeText)) {
            route = parseRoute(routeText);
        }
        int p = static_cast<int>(position);
        world.startLevel(p, true);
        size_t enemies = world.play().enemies.size();
        if (enemies == 0 || !route.ok) {
            std::printf("%-32s %s\n", level.c_str(), route.ok ? "no enemies" : "no route");
            continue;
        }
        unsigned seed = winningSeed(world, p, route.runs);
        if (seed == 0) {
            seed = searchWithEnemies(world, p, route.runs);
            if (seed != 0) {
                std::string failure = writeRoute(levelsDir, level, route.runs,
                                                 playRoute(world, p, route.runs, false));
                if (!failure.empty()) {
                    std::fprintf(stderr, "find_routes: %s\n", failure.c_str());
                    return 1;
                }
            }
        }
        if (seed == 0) {
            std::printf("%-32s %zu enemies: no seed of 1..%u lets the route win\n", level.c_str(),
                        enemies, kSeedsTried);
            continue;
        }
        std::printf("%-32s %zu enemies: the route wins at seed %u\n", level.c_str(), enemies, seed);
        text += level + " " + std::to_string(seed) + "\n";
        // Written after each proof: a long search cut short keeps what it has found.
        std::string failure = writeWholeFile(levelsDir + "/enemy-proofs.txt",
                                             std::vector<uint8_t>(text.begin(), text.end()));
        if (!failure.empty()) {
            std::fprintf(stderr, "find_routes: %s\n", failure.c_str());
            return 1;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::vector<std::string> args(argv + 1, argv + argc);
    bool all = false;
    bool proofs = false;
    if (!args.empty() && (args[0] == "--all" || args[0] == "--enemy-proofs")) {
        all = args[0] == "--all";
        proofs = !all;
        args.erase(args.begin());
    }
    if (args.empty()) {
        std::fprintf(stderr,
                     "usage: find_routes [--all | --enemy-proofs] LEVELS_DIR [LEVEL_FILE...]\n");
        return 2;
    }
    // The game runs in a scratch working directory: the levels are named from the root.
    std::string levelsDir = std::filesystem::absolute(args[0]).string();
    std::vector<std::string> names(args.begin() + 1, args.end());
    ShippedLevels shipped = readShippedLevels(levelsDir);
    if (!shipped.ok) {
        std::fprintf(stderr, "find_routes: %s\n", shipped.error.c_str());
        return 1;
    }
    HeadlessMedia media;
    LevelWorld world(shipped.mapFile);
    if (!media.ok() || !world.ok()) {
        std::fprintf(stderr, "find_routes: cannot set up the game headless\n");
        return 1;
    }
    if (proofs) {
        return findEnemyProofs(world, shipped, levelsDir);
    }
    std::vector<std::string> unsolved;
    for (size_t position = 0; position < shipped.names.size(); ++position) {
        const std::string& level = shipped.names[position];
        if (!wanted(names, level)) {
            continue;
        }
        std::string routePath = levelsDir + "/" + routeFileName(level);
        int p = static_cast<int>(position);
        if (!all && storedRouteWins(world, p, routePath)) {
            std::printf("%-32s stored route still wins\n", level.c_str());
            continue;
        }
        auto began = std::chrono::steady_clock::now();
        SearchResult result = searchWithGrowingLimits(world, p);
        double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        if (!result.found) {
            std::printf("%-32s NO ROUTE FOUND (%.1f s): took %d of %d gold at best; %s\n",
                        level.c_str(), seconds, result.goldTakenBest, result.goldTotal,
                        result.stuckAt.c_str());
            unsolved.push_back(level + ": no route takes all the gold in time without dying; " +
                               "took " + std::to_string(result.goldTakenBest) + " of " +
                               std::to_string(result.goldTotal) + " at best; " + result.stuckAt);
            continue;
        }
        RoutePlay check = playRoute(world, p, result.runs, false);
        if (!check.won()) {
            std::printf("%-32s route found but its replay fails\n", level.c_str());
            unsolved.push_back(level + ": the found route does not replay (tool fault)");
            continue;
        }
        std::string failure = writeRoute(levelsDir, level, result.runs, check);
        if (!failure.empty()) {
            std::fprintf(stderr, "find_routes: %s\n", failure.c_str());
            return 1;
        }
        std::printf("%-32s route of %d updates (%.1f s)\n", level.c_str(), check.updates, seconds);
    }
    std::string unsolvedPath = levelsDir + "/UNSOLVED.txt";
    if (!names.empty()) {
        // A partial run cannot tell about the other levels: it only reports.
        return unsolved.empty() ? 0 : 1;
    }
    if (unsolved.empty()) {
        std::remove(unsolvedPath.c_str());
        return 0;
    }
    std::string text = "; Levels for which find_routes found no route (enemies removed):\n";
    for (const std::string& line : unsolved) {
        text += line + "\n";
    }
    std::string failure =
        writeWholeFile(unsolvedPath, std::vector<uint8_t>(text.begin(), text.end()));
    if (!failure.empty()) {
        std::fprintf(stderr, "find_routes: %s\n", failure.c_str());
    }
    return 1;
}
