/*
 * Treats enemy movement as a directed graph over a map's 1024 cells. `nextCells` gives a cell's
 * successors, and `reachableFrom` searches forward from a set of cells. `leadingInto` grows a set
 * backwards until it stops changing. `stuckComebackColumns` combines them: the cells in play are
 * those reached from a start together with every cell that leads into them. A comeback column is
 * stuck when its top cell is Brick or when the enemy dropped there can reach a cell outside that
 * set.
 */
#include "enemy_ways.h"

#include "tile_kind.h"

namespace {

constexpr int SIDE = 32;
constexpr int COMEBACK_COLUMNS = 31; // rand() % 31: column 31 is never chosen

int cellIndex(int x, int y) {
    return x * SIDE + y;
}

} // namespace

EnemyWays::EnemyWays(const test_maps::MapCells& cells) : cells(cells) {}

int EnemyWays::kindAt(int x, int y) const {
    if (x < 0 || x >= SIDE || y < 0 || y >= SIDE) {
        // Off-grid cells count as Brick, so the side edges block walking and the space above row 0
        // blocks climbing.
        return Brick;
    }
    return cells[static_cast<size_t>(cellIndex(x, y))];
}

// The cells an enemy standing in a cell can be in next, by the game's rules for its moves.
std::vector<int> EnemyWays::nextCells(int cell) const {
    // Cells are column-major, so cell 69 is x = 2, y = 5.
    int x = cell / SIDE;
    int y = cell % SIDE;
    if (y == SIDE - 1) {
        // Row 31 holds nobody: the enemy is put above row 0 and drops in, unless a brick there
        // crushes it or a ladder lets it climb down.
        if (kindAt(x, 0) == Brick) {
            return {};
        }
        return {cellIndex(x, 0)};
    }
    int here = kindAt(x, y);
    int below = kindAt(x, y + 1);
    // An enemy on a ladder or rope, or standing on brick or a ladder, stops falling. Otherwise its
    // only move is one cell down, for example on Empty above Empty.
    bool held = here == Ladder || here == Rope || below == Brick || below == Ladder;
    if (!held) {
        return {cellIndex(x, y + 1)};
    }
    std::vector<int> next;
    // Only a brick blocks a sideways step.
    for (int dx : {-1, 1}) {
        if (kindAt(x + dx, y) != Brick) {
            next.push_back(cellIndex(x + dx, y));
        }
    }
    if (here == Ladder && kindAt(x, y - 1) != Brick) {
        next.push_back(cellIndex(x, y - 1));
    }
    // An enemy on a ladder or rope, or above a ladder, may go down unless the cell below is brick.
    bool mayGoDown = here == Ladder || here == Rope || below == Ladder;
    if (mayGoDown && below != Brick) {
        next.push_back(cellIndex(x, y + 1));
    }
    return next;
}

std::vector<bool> EnemyWays::reachableFrom(const std::vector<int>& starts) const {
    std::vector<bool> reached(SIDE * SIDE, false);
    std::vector<int> open;
    for (int start : starts) {
        reached[static_cast<size_t>(start)] = true;
        open.push_back(start);
    }
    // This is a depth-first search with a stack. Each cell is marked before it is pushed, so it is
    // pushed at most once.
    while (!open.empty()) {
        int cell = open.back();
        open.pop_back();
        for (int next : nextCells(cell)) {
            if (!reached[static_cast<size_t>(next)]) {
                reached[static_cast<size_t>(next)] = true;
                open.push_back(next);
            }
        }
    }
    return reached;
}

// The cells from which some way leads into one of the targets, the targets included.
std::vector<bool> EnemyWays::leadingInto(const std::vector<bool>& targets) const {
    std::vector<bool> leads = targets;
    // Whole sweeps repeat until one adds nothing. Each earlier sweep adds at least one cell, so
    // there are at most 1025 sweeps.
    for (bool grown = true; grown;) {
        grown = false;
        for (int cell = 0; cell < SIDE * SIDE; ++cell) {
            if (leads[static_cast<size_t>(cell)]) {
                continue;
            }
            for (int next : nextCells(cell)) {
                if (leads[static_cast<size_t>(next)]) {
                    leads[static_cast<size_t>(cell)] = true;
                    grown = true;
                    break;
                }
            }
        }
    }
    return leads;
}

std::vector<int> EnemyWays::stuckComebackColumns() const {
    std::vector<int> starts;
    for (int cell = 0; cell < SIDE * SIDE; ++cell) {
        int kind = cells[static_cast<size_t>(cell)];
        // Both the player's start and the enemy starts seed the cells in play.
        if (kind == PlayerStart || kind == EnemyStart) {
            starts.push_back(cell);
        }
    }
    std::vector<bool> intoPlay = leadingInto(reachableFrom(starts));
    std::vector<int> stuck;
    for (int x = 0; x < COMEBACK_COLUMNS; ++x) {
        // A brick at (x, 0) makes the column stuck at once, and the cell scan below then does not
        // run.
        bool caught = kindAt(x, 0) == Brick;
        std::vector<bool> ways = reachableFrom({cellIndex(x, 0)});
        for (int cell = 0; cell < SIDE * SIDE && !caught; ++cell) {
            // A column is caught if any cell it reaches has no way back into play, for example a
            // pit whose only moves lead deeper into the pit.
            caught = ways[static_cast<size_t>(cell)] && !intoPlay[static_cast<size_t>(cell)];
        }
        if (caught) {
            stuck.push_back(x);
        }
    }
    return stuck;
}
