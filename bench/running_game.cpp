#include "running_game.h"

#include "main_loop.h"
#include "player.h"
#include "shipped_data.h"
#include "state_game_running.h"

#include <allegro.h>

#include <cstdlib>
#include <iterator>

namespace {

constexpr unsigned kSeed = 20261215;

struct RoutePhase {
    int key; // -1: no key
    int updates;
};

// Runs both ways along the floor, digging at each end, then stands for a while.
constexpr RoutePhase kRoute[] = {
    {KEY_LEFT, 120}, {KEY_K, 1}, {KEY_RIGHT, 240}, {KEY_J, 1}, {KEY_LEFT, 120}, {-1, 60},
};

int routeLength() {
    int total = 0;
    for (const RoutePhase& phase : kRoute) {
        total += phase.updates;
    }
    return total;
}

int routeKeyAt(int step) {
    for (const RoutePhase& phase : kRoute) {
        if (step < phase.updates) {
            return phase.key;
        }
        step -= phase.updates;
    }
    return -1;
}

void releaseKeys() {
    for (int k = 0; k < KEY_MAX; ++k) {
        key[k] = 0;
    }
}

} // namespace

RunningGame::RunningGame() {
    releaseKeys();
    const std::vector<std::uint8_t> mapFile = readFileBytes(shippedDataPath("maps.bin"));
    m_level = findHeaviestLevel(mapFile);
    if (!m_scratch.ok()) {
        m_error = "cannot make a scratch directory";
        return;
    }
    // The game would end the process on a refused file, so it must be good before it starts.
    if (m_level.index < 0 || !writeFileBytes("maps.bin", mapFile)) {
        m_error = "the build's maps.bin is missing or refused";
        return;
    }
    m_game = std::make_unique<Game>();
    m_game->setState(new State_GameRunning(m_game.get()));
    static_cast<State_GameRunning&>(screen()).position = static_cast<uint8_t>(m_level.index);
    restartLevel();
}

RunningGame::~RunningGame() {
    releaseKeys();
    if (m_game && m_game->player) {
        m_game->player->score = 0; // no place in the table: the name entry would wait for keys
    }
}

State& RunningGame::screen() {
    return *currentState;
}

void RunningGame::holdRouteKeys() {
    releaseKeys();
    const int held = routeKeyAt(m_routeStep);
    if (held >= 0) {
        key[held] = 1;
    }
    m_routeStep = (m_routeStep + 1) % routeLength();
}

bool RunningGame::levelOver() const {
    return !m_game->player->alive || m_game->goldLeft() == 0;
}

void RunningGame::restartLevel() {
    std::srand(kSeed);
    m_routeStep = 0;
    m_game->startLevel(m_level.index);
}

void RunningGame::advance(int updates) {
    for (int i = 0; i < updates; ++i) {
        holdRouteKeys();
        m_game->update();
        if (levelOver()) {
            restartLevel();
        }
    }
    releaseKeys();
}
