#pragma once

// The shipped levels, their stored routes and enemy proofs as the route tests read them, and the
// headless Allegro that every route test runs on (set up once per test process).

#include "route.h"
#include "route_play.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace shipped_routes {

std::vector<uint8_t> builtMapFile();
std::vector<std::string> shippedNames();
int positionOf(const std::string& level);

// The stored route of a level, or one that is not ok and tells why.
Route storedRoute(const std::string& level);

std::string describe(const RoutePlay& play);

// levels/enemy-proofs.txt: "LEVEL_FILE SEED" lines; the stored route also wins with the level's
// enemies when the random generator is seeded so before the level starts.
struct EnemyProof {
    std::string level;
    unsigned seed;
};

std::vector<EnemyProof> enemyProofs();

void PrintTo(const EnemyProof& proof, std::ostream* out);

// A test name from a level file name: its stem with every other character than a letter or
// digit made '_'.
std::string testNameOf(const std::string& level);

} // namespace shipped_routes
