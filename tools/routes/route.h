#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A route: the keys held in every update of a level, from its start, as runs of equal key states.
// Text form, one run a line: the keys joined by '+' ('L' 'R' 'U' 'D' the arrows, 'J' 'K' the
// digs) or '-' for none, then the number of updates, e.g. "R 34", "R+J 1", "- 100". Lines
// starting with ';' and empty lines are comments.

enum RouteKey : uint8_t {
    KeyLeft = 1,
    KeyRight = 2,
    KeyUp = 4,
    KeyDown = 8,
    KeyDigLeft = 16,
    KeyDigRight = 32,
};

struct RouteRun {
    uint8_t keys;
    int updates;
};

struct Route {
    bool ok = false;
    std::vector<RouteRun> runs;
    std::string error; // "line N: what is wrong" when not ok
};

Route parseRoute(const std::string& text);

// The text form, after the comment lines given (each gets its "; "); equal neighbouring runs
// are merged.
std::string formatRoute(const std::vector<RouteRun>& runs,
                        const std::vector<std::string>& comments);

// The key state of every update, one entry per update.
std::vector<uint8_t> keysPerUpdate(const std::vector<RouteRun>& runs);

// Sets Allegro's key array to a key state; every other key is released.
void holdKeys(uint8_t keys);
