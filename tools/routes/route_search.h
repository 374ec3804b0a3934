#pragma once

#include "level_world.h"
#include "route.h"

#include <string>
#include <vector>

// Searches a route that takes all the gold of a level with its enemies removed, before the level
// time runs out, by playing the game's own code forward from saved states.
// What tells two states apart in the search: the gold lying and the player's place; also the dug
// cells; also when the holes close.
enum class StateDetail { GoldAndPlace, Holes, Exact };

struct SearchLimits {
    int beamWidth = 8;             // states kept for each count of gold taken
    int expansionsPerStart = 3000; // states a search from one kept state may expand
    int goldPerStart = 4;          // different next golds a search from one kept state looks for
    int digCharge = 30;            // priority charged for each dig, so that walking is tried first
    StateDetail detail = StateDetail::GoldAndPlace;
    bool withEnemies = false; // search with the level's enemies, the generator seeded so
    unsigned seed = 1;
    bool digFirst = false; // digs are tried only where walking finds no next gold, unless set
};

struct SearchResult {
    bool found = false;
    std::vector<RouteRun> runs;
    int updates = 0;
    int goldTotal = 0;
    int goldTakenBest = 0; // most gold any state reached, when nothing was found
    std::string stuckAt;   // where the best failed state stood, and the gold left there
};

SearchResult searchRoute(LevelWorld& world, int position, const SearchLimits& limits);
