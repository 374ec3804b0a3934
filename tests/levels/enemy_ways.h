#pragma once

#include "test_maps.h"

#include <vector>

// Where an enemy can get to on a map by its own moves, the bricks left as they are: walking and
// climbing where the player could, dropping off edges and ropes, and the wrap from row 31 back
// into row 0 of the same column.
class EnemyWays {
public:
    explicit EnemyWays(const test_maps::MapCells& cells);

    // Columns 0..30 of row 0 in which a crushed enemy comes back, for which the enemy there is
    // out of play: the cell is Brick, or the enemy can get to a place from which no way leads
    // to a cell in play. In play are the cells that the player's start or an enemy start reach.
    std::vector<int> stuckComebackColumns() const;

private:
    int kindAt(int x, int y) const;
    std::vector<int> nextCells(int cell) const;
    std::vector<bool> reachableFrom(const std::vector<int>& starts) const;
    std::vector<bool> leadingInto(const std::vector<bool>& targets) const;

    test_maps::MapCells cells;
};
