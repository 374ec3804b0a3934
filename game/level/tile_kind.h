#pragma once

// Cell values of a map; 5, 6 and 7..15 behave as Empty once a level runs.
enum TileKind {
    Empty = 0,
    Brick = 1,
    Ladder = 2,
    Rope = 3,
    Gold = 4,
    PlayerStart = 5,
    EnemyStart = 6,
};
