#pragma once

#include <cstdint>
#include <deque>

struct HoleCell {
    int8_t x;
    int8_t y;
};

struct SpawnPoint {
    int16_t x;
    int16_t y;
};

// The level set: the stored maps, the grid being played, the scent, the hole and spawn queues,
// the play order and the player's published position.
class MapSet {
public:
    MapSet(); // reads "maps.bin"; ends the process when it is missing or invalid
    ~MapSet();
    MapSet(const MapSet&) = delete;
    MapSet& operator=(const MapSet&) = delete;

    int tileAt(int x, int y) const;
    void clearCell(int x, int y);
    void clearScent();
    void markScent(int16_t px, int16_t py);
    uint32_t scentAt(int16_t x, int16_t y) const;
    void clearHoles();
    void queueHole(int x, int y);
    void refillTick();
    void clearSpawns();
    void shuffleOrder();
    void loadLevel(int position, int mode);

    uint8_t refillCountdown;
    int8_t maps[256][1024];
    int8_t grid[1024];
    uint32_t scent[1024];
    std::deque<HoleCell> holes;
    uint8_t order[256];
    std::deque<SpawnPoint> spawns;
    int32_t goldLeft;
    int16_t startX;
    int16_t startY;
    uint8_t mapCount;
    int16_t playerX;
    int16_t playerY;
};
