#pragma once

#include "level_world.h"
#include "route.h"

#include <functional>

// The outcome of a route played from the start of a level until its gold is gone, its player
// dies or the route ends.
struct RoutePlay {
    bool complete = false; // no gold left
    bool alive = false;    // player alive at the end
    int updates = 0;       // updates played
    int32_t timeLeft = 0;  // levelTimer at the end
    int goldLeft = 0;

    // All gold taken, the player alive and time left on the level timer.
    bool won() const { return complete && alive && timeLeft > 0; }
};

// Plays the route on the level at the given position of the world's map file, as a running game
// would: Game::startLevel (enemies removed unless withEnemies), then per update the held keys,
// the level timer and the game update, then the frame's drawing; afterUpdate, when given, sees the
// game after each. The keys are released afterwards.
RoutePlay playRoute(LevelWorld& world, int position, const std::vector<RouteRun>& runs,
                    bool withEnemies, const std::function<void(const Game&)>& afterUpdate = {});
