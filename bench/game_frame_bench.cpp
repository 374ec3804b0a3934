// One tick's work of a running game: its update, and the frame that follows it. Each tick also
// runs with cold caches, as in the running game, which sleeps between its ticks.

#include "cold_caches.h"
#include "empty_screen.h"
#include "main_loop.h"
#include "media.h"
#include "running_game.h"
#include "state.h"
#include "state_game_menu.h"
#include "tick_share.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Enough updates for the enemies to leave their spawn points and follow the scent.
constexpr int kWarmUpUpdates = 300;

// Each tick with cold caches waits for a whole cache to be read first: a fixed number of them.
constexpr int kColdTicks = 50;

enum class Caches { Warm, Cold };

// What starts each tick, outside the measured time: the caches emptied when they are to be cold.
class TickStart {
public:
    explicit TickStart(Caches caches) : m_cold(caches == Caches::Cold ? &coldCaches() : nullptr) {}

    void operator()(benchmark::State& state) {
        if (m_cold) {
            state.PauseTiming();
            m_cold->evict();
            state.ResumeTiming();
        }
    }

private:
    // Made once, before the first measured tick: it is large.
    static ColdCaches& coldCaches() {
        static ColdCaches caches;
        return caches;
    }

    ColdCaches* m_cold;
};

void describeLevel(benchmark::State& state, const RunningGame& running) {
    const HeaviestLevel& level = running.level();
    state.SetLabel("map " + std::to_string(level.index + 1) + ": " + std::to_string(level.enemies) +
                   " enemies, " + std::to_string(level.gold) + " gold");
}

// False, with the benchmark skipped, when the game does not stand; otherwise it has run its
// warm-up.
bool warmedUp(benchmark::State& state, RunningGame& running) {
    if (!running.error().empty()) {
        state.SkipWithError(running.error().c_str());
        return false;
    }
    running.advance(kWarmUpUpdates);
    return true;
}

// One update along the route; a level that ends (the player caught, or all gold taken) starts
// again outside the measured time. True when it did.
bool updateAlongRoute(benchmark::State& state, RunningGame& running) {
    running.holdRouteKeys();
    running.game().update();
    if (!running.levelOver()) {
        return false;
    }
    state.PauseTiming();
    running.restartLevel();
    state.ResumeTiming();
    return true;
}

// Game::update: the player, every enemy, the refilling of holes.
void BM_GameUpdate(benchmark::State& state) {
    RunningGame running;
    if (!warmedUp(state, running)) {
        return;
    }
    int restarts = 0;
    for (auto _ : state) {
        restarts += updateAlongRoute(state, running) ? 1 : 0;
    }
    describeLevel(state, running);
    state.counters["restarts"] = restarts;
    reportTickShare(state);
}
BENCHMARK(BM_GameUpdate);

// The running screen's draw (level layer, actors, status row) and flip to the screen, here a
// memory bitmap, each frame after an update along the route when withUpdate holds.
void measureFrames(benchmark::State& state, bool withUpdate, Caches caches = Caches::Warm) {
    RunningGame running;
    if (!warmedUp(state, running)) {
        return;
    }
    State& screen = running.screen();
    TickStart startTick(caches);
    for (auto _ : state) {
        startTick(state);
        if (withUpdate) {
            updateAlongRoute(state, running);
        }
        screen.draw();
        flip();
        benchmark::ClobberMemory();
    }
    describeLevel(state, running);
    reportTickShare(state);
}

// The same frame again and again: flip finds nothing to send.
void BM_GameFrameDraw(benchmark::State& state) {
    measureFrames(state, false);
}
BENCHMARK(BM_GameFrameDraw);

// One tick of play as the main loop runs it: the update, the draw and flip, which sends only
// what differs from the frame before.
void BM_GameTick(benchmark::State& state, Caches caches) {
    measureFrames(state, true, caches);
}
BENCHMARK_CAPTURE(BM_GameTick, warm, Caches::Warm);
BENCHMARK_CAPTURE(BM_GameTick, cold, Caches::Cold)->Iterations(kColdTicks);

// One tick at the menu: its update (no key held), its draw and flip.
void BM_MenuTick(benchmark::State& state, Caches caches) {
    RunningGame running;
    if (!warmedUp(state, running)) {
        return;
    }
    State_GameMenu menu(&running.game());
    TickStart startTick(caches);
    for (auto _ : state) {
        startTick(state);
        menu.update();
        menu.draw();
        flip();
        benchmark::ClobberMemory();
    }
    reportTickShare(state);
}
BENCHMARK_CAPTURE(BM_MenuTick, warm, Caches::Warm);
BENCHMARK_CAPTURE(BM_MenuTick, cold, Caches::Cold)->Iterations(kColdTicks);

// The platform floor's tick: the main loop's pass with a tick pending and the floor's screen,
// which draws nothing.
void BM_FloorTick(benchmark::State& state, Caches caches) {
    EmptyScreen floor;
    State* shown = currentState;
    currentState = &floor;
    TickStart startTick(caches);
    for (auto _ : state) {
        startTick(state);
        tickCount.store(1);
        frameStep();
        benchmark::ClobberMemory();
    }
    currentState = shown;
    reportTickShare(state);
}
BENCHMARK_CAPTURE(BM_FloorTick, warm, Caches::Warm);
BENCHMARK_CAPTURE(BM_FloorTick, cold, Caches::Cold)->Iterations(kColdTicks);

} // namespace
