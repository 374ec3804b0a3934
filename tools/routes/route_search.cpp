#include "route_search.h"

#include "draw.h"
#include "player.h"
#include "route_play.h"
#include "tile_kind.h"

#include "enemy.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <queue>
#include <unordered_map>
#include <unordered_set>

namespace {

constexpr int kLevelTime = 12000;

// The part of a running level that the player's and the holes' code reads and writes, and with
// enemies their part too; without them the scent steers nothing and is left out.
struct PlayState {
    int16_t x, y, dx, dy;
    uint8_t steps;
    int32_t facing;
    int8_t frame;
    uint8_t alive;
    int8_t grid[1024];
    std::vector<HoleCell> holes;
    uint8_t refillCountdown;
    int32_t goldLeft;
    std::vector<Enemy> enemies;   // with enemies only: their whole state,
    std::vector<uint32_t> scent;  // the scent they follow,
    std::array<char, 128> random; // and the random generator (respawn columns, tile variants)
    int time;                     // updates played since the level start
    int routeStep; // index in the route arena of the last run that led here, -1 at the start
};

struct RouteStep {
    int parent;
    RouteRun run;
};

// The random generator runs on this buffer during a search with enemies: initstate with 128
// bytes gives the generator and sequence of srand, and the buffer can be saved and put back.
std::array<char, 128> randomState;

PlayState capture(Game& game, int time, int routeStep) {
    PlayState s;
    const Player& p = *game.player;
    s.x = p.x;
    s.y = p.y;
    s.dx = p.dx;
    s.dy = p.dy;
    s.steps = p.steps;
    s.facing = p.facing;
    s.frame = p.frame;
    s.alive = p.alive;
    std::memcpy(s.grid, game.mapSet.grid, sizeof s.grid);
    s.holes.assign(game.mapSet.holes.begin(), game.mapSet.holes.end());
    s.refillCountdown = game.mapSet.refillCountdown;
    s.goldLeft = game.mapSet.goldLeft;
    if (!game.enemies.empty()) {
        for (const Enemy* enemy : game.enemies) {
            s.enemies.push_back(*enemy);
        }
        s.scent.assign(game.mapSet.scent, game.mapSet.scent + 1024);
        setstate(randomState.data()); // stores the generator's position in its buffer
        s.random = randomState;
    }
    s.time = time;
    s.routeStep = routeStep;
    return s;
}

void restore(Game& game, const PlayState& s) {
    Player& p = *game.player;
    p.x = s.x;
    p.y = s.y;
    p.dx = s.dx;
    p.dy = s.dy;
    p.steps = s.steps;
    p.facing = s.facing;
    p.frame = s.frame;
    p.alive = s.alive;
    std::memcpy(game.mapSet.grid, s.grid, sizeof s.grid);
    game.mapSet.holes.assign(s.holes.begin(), s.holes.end());
    game.mapSet.refillCountdown = s.refillCountdown;
    game.mapSet.goldLeft = s.goldLeft;
    levelTimer = kLevelTime - s.time;
    if (!s.enemies.empty()) {
        for (size_t i = 0; i < s.enemies.size(); ++i) {
            *game.enemies[i] = s.enemies[i];
        }
        std::copy(s.scent.begin(), s.scent.end(), game.mapSet.scent);
        randomState = s.random;
        setstate(randomState.data());
    }
}

uint64_t mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return h * 0xFF51AFD7ED558CCDull;
}

uint64_t gridHash(const int8_t* grid) {
    uint64_t h = 1469598103934665603ull;
    for (int i = 0; i < 1024; i += 8) {
        uint64_t word;
        std::memcpy(&word, grid + i, 8);
        h = mix(h, word);
    }
    return h;
}

// The gold still lying.
uint64_t goldKey(const PlayState& s) {
    uint64_t h = 7;
    for (int i = 0; i < 1024; ++i) {
        if (s.grid[i] == Gold) {
            h = mix(h, static_cast<uint64_t>(i));
        }
    }
    return h;
}

uint64_t positionWord(const PlayState& s) {
    return static_cast<uint16_t>(s.x) | static_cast<uint32_t>(static_cast<uint16_t>(s.y)) << 16;
}

// States with equal keys count as one, the earliest. Only the exact key promises the same
// future; the coarser ones trade that for far fewer states, and the route found is real anyway.
uint64_t stateKey(const PlayState& s, StateDetail detail) {
    if (detail == StateDetail::GoldAndPlace) {
        uint64_t h = mix(goldKey(s), positionWord(s));
        for (const Enemy& enemy : s.enemies) {
            h = mix(h, static_cast<uint16_t>(enemy.x) | static_cast<uint32_t>(enemy.y) << 16);
        }
        return h;
    }
    uint64_t h = mix(gridHash(s.grid), positionWord(s));
    for (const HoleCell& hole : s.holes) {
        h = mix(h, static_cast<uint8_t>(hole.x) | static_cast<uint8_t>(hole.y) << 8);
    }
    bool countdown = detail == StateDetail::Exact && !s.holes.empty();
    h = mix(h, countdown ? s.refillCountdown : 0);
    for (const Enemy& enemy : s.enemies) {
        h = mix(h, static_cast<uint16_t>(enemy.x) | static_cast<uint32_t>(enemy.y) << 16);
    }
    return h;
}

// A rough bound on the updates to the nearest lying gold: 17 a cell across or up, 2 a cell down.
int updatesToNearestGold(const PlayState& s) {
    int best = 1 << 20;
    int px = s.x / 16, py = s.y / 16;
    for (int i = 0; i < 1024; ++i) {
        if (s.grid[i] == Gold) {
            int gx = i / 32, gy = i % 32;
            int vertical = gy < py ? 17 * (py - gy) : 2 * (gy - py);
            best = std::min(best, 17 * std::abs(gx - px) + vertical);
        }
    }
    return best;
}

// The gold still lying and the player's cell: states alike for the choice of the beam.
uint64_t progressKey(const PlayState& s) {
    return mix(goldKey(s),
               static_cast<uint64_t>(s.x / 16) << 8 | static_cast<uint64_t>((s.y + 16) / 16));
}

// True when the player's next update reads the keys: standing still and held where he is.
bool readsKeysNext(const Game& game) {
    const Player& p = *game.player;
    if (p.steps != 0 || !p.alive || p.y >= 496) {
        return false;
    }
    int here = game.mapSet.tileAt(p.x / 16, p.y / 16);
    int below = game.mapSet.tileAt(p.x / 16, p.y / 16 + 1);
    return here == Ladder || here == Rope || below == Brick || below == Ladder;
}

enum class Outcome { Rest, Complete, Dead, OutOfTime, Useless };

// Holds keys for at least `minimum` updates and on until the player reads keys again; stops
// early when the gold is gone, the player dies or the level time is used up.
Outcome runMacro(LevelWorld& world, uint8_t keys, int minimum, int& time) {
    Game& game = world.play();
    holdKeys(keys);
    for (int n = 0;; ++n) {
        if (n >= minimum && readsKeysNext(game)) {
            return Outcome::Rest;
        }
        if (time >= kLevelTime - 1) {
            return Outcome::OutOfTime;
        }
        world.update();
        ++time;
        if (game.goldLeft() == 0) {
            return game.player->alive ? Outcome::Complete : Outcome::Dead;
        }
        if (!game.player->alive) {
            return Outcome::Dead;
        }
    }
}

struct Action {
    uint8_t keys;
    int minimum;  // updates the keys are held at least
    uint8_t then; // keys of a second step right after, 0 for none
};

struct Candidate {
    int time; // priority: time played, the bound to the nearest gold, and a charge for each dig
    size_t index;
    bool operator>(const Candidate& other) const { return time > other.time; }
};

class Searcher {
public:
    Searcher(LevelWorld& world, const SearchLimits& limits) : world(world), limits(limits) {}

    SearchResult run(int position);

private:
    int expandFrom(const PlayState& start, bool digs);
    Outcome runAction(const Action& action, const PlayState& from, int& time, int& step);
    void offer(PlayState&& state);
    std::vector<const PlayState*> chooseBeam(int goldTaken);
    std::vector<RouteRun> routeOf(int routeStep) const;
    int addStep(int parent, uint8_t keys, int updates);

    LevelWorld& world;
    SearchLimits limits;
    int goldTotal = 0;
    std::vector<RouteStep> arena;
    std::vector<std::vector<PlayState>> layers; // by gold taken
    std::vector<std::unordered_map<uint64_t, size_t>> layerIndex;
    bool haveGoal = false;
    PlayState goal;
};

int Searcher::addStep(int parent, uint8_t keys, int updates) {
    arena.push_back(RouteStep{parent, RouteRun{keys, updates}});
    return static_cast<int>(arena.size()) - 1;
}

std::vector<RouteRun> Searcher::routeOf(int routeStep) const {
    std::vector<RouteRun> runs;
    for (int i = routeStep; i >= 0; i = arena[static_cast<size_t>(i)].parent) {
        runs.push_back(arena[static_cast<size_t>(i)].run);
    }
    std::reverse(runs.begin(), runs.end());
    return runs;
}

// A state with more gold taken than its start joins the layer of its gold count, once per
// state, at its earliest time.
void Searcher::offer(PlayState&& state) {
    if (state.goldLeft == 0) {
        if (!haveGoal || state.time < goal.time) {
            goal = std::move(state);
            haveGoal = true;
        }
        return;
    }
    size_t taken = static_cast<size_t>(goldTotal - state.goldLeft);
    uint64_t key = stateKey(state, StateDetail::Exact);
    auto found = layerIndex[taken].find(key);
    if (found == layerIndex[taken].end()) {
        layerIndex[taken].emplace(key, layers[taken].size());
        layers[taken].push_back(std::move(state));
    } else if (state.time < layers[taken][found->second].time) {
        layers[taken][found->second] = std::move(state);
    }
}

// Moves, digs that step into their hole at once, plain digs (to open several cells of a floor),
// and a wait until the oldest hole closes.
std::vector<Action> actionsAt(const PlayState& s, bool digs) {
    std::vector<Action> actions = {
        {KeyLeft, 1, 0}, {KeyRight, 1, 0},         {KeyUp, 1, 0},
        {KeyDown, 1, 0}, {KeyDigLeft, 1, KeyLeft}, {KeyDigRight, 1, KeyRight}};
    if (digs) {
        actions.push_back({KeyDigLeft, 1, 0});
        actions.push_back({KeyDigRight, 1, 0});
    }
    if (!s.holes.empty()) {
        actions.push_back({0, s.refillCountdown, 0});
    }
    return actions;
}

// Plays an action from the restored state; step follows the route arena.
Outcome Searcher::runAction(const Action& action, const PlayState& from, int& time, int& step) {
    int began = time;
    Outcome outcome = runMacro(world, action.keys, action.minimum, time);
    step = addStep(step, action.keys, time - began);
    if (action.then == 0 || outcome != Outcome::Rest) {
        return outcome;
    }
    if (world.play().mapSet.holes.size() <= from.holes.size()) {
        return Outcome::Useless; // nothing to dig: the walk alone is tried anyway
    }
    began = time;
    outcome = runMacro(world, action.then, 1, time);
    step = addStep(step, action.then, time - began);
    return outcome;
}

// Earliest first from one kept state, until the next gold is taken in enough different ways.
int Searcher::expandFrom(const PlayState& start, bool digs) {
    std::vector<PlayState> nodes{start};
    const StateDetail detail = limits.detail;
    std::unordered_set<uint64_t> seen{stateKey(start, detail)};
    std::vector<int> digsMade{0};
    std::priority_queue<Candidate, std::vector<Candidate>, std::greater<>> open;
    open.push({start.time, 0});
    std::unordered_set<uint64_t> goldFound;
    int expansions = 0;
    while (!open.empty() && expansions < limits.expansionsPerStart &&
           static_cast<int>(goldFound.size()) < limits.goldPerStart) {
        size_t index = open.top().index;
        open.pop();
        ++expansions;
        std::vector<Action> actions = actionsAt(nodes[index], digs);
        for (const Action& action : actions) {
            const PlayState& from = nodes[index];
            restore(world.play(), from);
            int time = from.time;
            int step = from.routeStep;
            Outcome outcome = runAction(action, from, time, step);
            if (outcome != Outcome::Rest && outcome != Outcome::Complete) {
                continue;
            }
            PlayState next = capture(world.play(), time, step);
            bool dug = next.holes.size() > from.holes.size();
            if (action.keys != 0 && !dug && next.x == from.x && next.y == from.y) {
                continue; // a blocked or refused move only waits
            }
            int digsNow = digsMade[index] + (dug ? 1 : 0);
            if (outcome == Outcome::Rest && next.goldLeft == from.goldLeft) {
                if (!seen.insert(stateKey(next, detail)).second) {
                    continue;
                }
                open.push({next.time + updatesToNearestGold(next) + limits.digCharge * digsNow,
                           nodes.size()});
                nodes.push_back(std::move(next));
                digsMade.push_back(digsNow);
                continue;
            }
            goldFound.insert(progressKey(next));
            offer(std::move(next));
        }
    }
    return static_cast<int>(goldFound.size());
}

// The earliest states of a layer, at most one for each lying gold and player cell.
std::vector<const PlayState*> Searcher::chooseBeam(int goldTaken) {
    std::vector<const PlayState*> sorted;
    for (const PlayState& s : layers[static_cast<size_t>(goldTaken)]) {
        sorted.push_back(&s);
    }
    std::sort(sorted.begin(), sorted.end(),
              [](const PlayState* a, const PlayState* b) { return a->time < b->time; });
    std::vector<const PlayState*> beam;
    std::unordered_set<uint64_t> kinds;
    for (const PlayState* s : sorted) {
        if (static_cast<int>(beam.size()) >= limits.beamWidth) {
            break;
        }
        if (kinds.insert(progressKey(*s)).second) {
            beam.push_back(s);
        }
    }
    return beam;
}

SearchResult Searcher::run(int position) {
    char* previousRandom = nullptr;
    if (limits.withEnemies) {
        previousRandom = initstate(limits.seed, randomState.data(), randomState.size());
    }
    world.startLevel(position, limits.withEnemies);
    Game& game = world.play();
    goldTotal = game.goldLeft();
    SearchResult result;
    result.goldTotal = goldTotal;
    layers.assign(static_cast<size_t>(goldTotal) + 1, {});
    layerIndex.assign(static_cast<size_t>(goldTotal) + 1, {});
    // The player may fall from his start before he first reads keys; a level without gold is
    // complete at its first update.
    int time = 0;
    Outcome outcome = runMacro(world, 0, goldTotal == 0 ? 1 : 0, time);
    if (outcome == Outcome::Dead || outcome == Outcome::OutOfTime) {
        result.stuckAt = "the player dies before he can move";
        if (previousRandom) {
            setstate(previousRandom);
        }
        return result;
    }
    offer(capture(game, time, time > 0 ? addStep(-1, 0, time) : -1));
    for (int taken = 0; taken < goldTotal && !haveGoal; ++taken) {
        if (std::getenv("FIND_ROUTES_TRACE")) {
            std::fprintf(stderr, "  gold taken %d: %zu states\n", taken,
                         layers[static_cast<size_t>(taken)].size());
        }
        for (const PlayState* start : chooseBeam(taken)) {
            PlayState kept = *start;
            if (limits.digFirst || expandFrom(kept, false) == 0) {
                expandFrom(kept, true);
            }
        }
        if (!layers[static_cast<size_t>(taken)].empty()) {
            result.goldTakenBest = taken;
            const PlayState& best = *chooseBeam(taken).front();
            result.stuckAt = "player at cell (" + std::to_string(best.x / 16) + ", " +
                             std::to_string(best.y / 16) + ") after " + std::to_string(best.time) +
                             " updates; gold left at";
            for (int i = 0; i < 1024; ++i) {
                if (best.grid[i] == Gold) {
                    result.stuckAt +=
                        " (" + std::to_string(i / 32) + ", " + std::to_string(i % 32) + ")";
                }
            }
        }
        layers[static_cast<size_t>(taken)].clear();
        layers[static_cast<size_t>(taken)].shrink_to_fit();
        layerIndex[static_cast<size_t>(taken)].clear();
    }
    holdKeys(0);
    if (previousRandom) {
        setstate(previousRandom);
    }
    if (haveGoal) {
        result.found = true;
        result.runs = routeOf(goal.routeStep);
        result.updates = goal.time;
        result.stuckAt.clear();
    }
    return result;
}

} // namespace

SearchResult searchRoute(LevelWorld& world, int position, const SearchLimits& limits) {
    Searcher searcher(world, limits);
    return searcher.run(position);
}
