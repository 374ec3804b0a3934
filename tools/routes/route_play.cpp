/*
 * Replays a route on a freshly started level, one update per key state, and reads the outcome from
 * the game and levelTimer.
 */
#include "route_play.h"

#include "draw.h"
#include "player.h"

RoutePlay playRoute(LevelWorld& world, int position, const std::vector<RouteRun>& runs,
                    bool withEnemies, const std::function<void(const Game&)>& afterUpdate) {
    world.startLevel(position, withEnemies);
    Game& game = world.play();
    RoutePlay play;
    for (uint8_t keys : keysPerUpdate(runs)) {
        holdKeys(keys);
        world.update();
        ++play.updates;
        if (afterUpdate) {
            afterUpdate(game);
        }
        // Stops at once on winning or dying, so updates counts only what was played.
        if (game.goldLeft() == 0 || !game.player->alive) {
            break;
        }
    }
    // Releases the keys so that no later code sees the last state held.
    holdKeys(0);
    play.complete = game.goldLeft() == 0;
    play.alive = game.player->alive != 0;
    play.timeLeft = levelTimer;
    play.goldLeft = game.goldLeft();
    return play;
}
