#pragma once

#include "game.h"
#include "heaviest_level.h"
#include "scratch_dir.h"

#include <memory>
#include <string>

class State;

// A game in progress on the heaviest level of the build's "maps.bin": a real Game in a scratch
// directory with its running screen current and that level started with all its enemies. The
// player walks a fixed route and digs; everything random is seeded, so runs repeat.
class RunningGame {
public:
    RunningGame();
    ~RunningGame();
    RunningGame(const RunningGame&) = delete;
    RunningGame& operator=(const RunningGame&) = delete;

    // Empty when the game stands; otherwise why it does not.
    const std::string& error() const { return m_error; }
    const HeaviestLevel& level() const { return m_level; }
    Game& game() { return *m_game; }
    // The running screen.
    State& screen();

    // Holds the keys of the route for the next update.
    void holdRouteKeys();
    // True when the level would start again: the player died or took all the gold.
    bool levelOver() const;
    void restartLevel();
    // Runs updates as the game would, restarting the level whenever it is over.
    void advance(int updates);

private:
    ScratchDir m_scratch; // outlives the Game, which writes "user.bin" when it ends
    HeaviestLevel m_level;
    std::unique_ptr<Game> m_game;
    int m_routeStep = 0;
    std::string m_error;
};
