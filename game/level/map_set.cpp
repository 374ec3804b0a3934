/*
 * Holds every map read from maps.bin and the level being played. loadLevel copies one stored map
 * into grid, drawing each cell and noting the player's start, the gold count and the enemy spawns.
 * During play, holes queued by queueHole turn back into Brick one at a time through refillTick.
 * markScent stamps the player's cell and ages the whole scent table on each call. The constructor
 * ends the process when the file cannot be opened or holds no valid list.
 */
#include "map_set.h"

#include "draw.h"
#include "map_file.h"
#include "media.h"
#include "open_without_waiting.h"
#include "tile_kind.h"

#include <allegro.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Calls of refillTick between one queued hole becoming Brick and the next.
constexpr uint8_t REFILL_DELAY = 100;
// A stamp is aged in the same call that sets it, so it reaches zero 60000 calls after being
// stamped, counting that call.
constexpr uint32_t SCENT_FRESH = 60000;

bool inGrid(int x, int y) {
    return x >= 0 && x < 32 && y >= 0 && y < 32;
}

int cellIndex(int x, int y) {
    return x * 32 + y;
}

[[noreturn]] void refuse(const char* message) {
    allegro_message("%s", message);
    std::exit(1);
}

// Nothing here holds the start: a FIFO without a writer reads as an empty file, and a device's
// read that would wait fails at once.
std::FILE* openMapFile() {
    struct stat status;
    int fd = openWithoutWaiting("maps.bin", O_RDONLY, status);
    std::FILE* file = fd >= 0 ? fdopen(fd, "rb") : nullptr;
    if (fd >= 0 && !file) {
        close(fd);
    }
    return file;
}

} // namespace

MapSet::MapSet() : holes(), spawns() {
    mapCount = 0;
    std::FILE* file = openMapFile();
    if (!file) {
        refuse("maps.bin not found!");
    }
    // Unbuffered, so that stdio takes no bytes past the record that ends the list (a pipe or a
    // device would give them up for nothing).
    std::setvbuf(file, nullptr, _IONBF, 0);
    // readMapFile gives 0..255, so the count always fits in a byte.
    mapCount = static_cast<uint8_t>(readMapFile(file, maps));
    std::fclose(file);
    if (mapCount == 0) {
        refuse("Invalid map file.");
    }
    goldLeft = 0;
    clearHoles();
    startX = 0;
    startY = 0;
    playerX = 0;
    playerY = 0;
    shuffleOrder();
}

MapSet::~MapSet() = default;

// Cells off the 32 x 32 grid read as Brick.
int MapSet::tileAt(int x, int y) const {
    if (!inGrid(x, y)) {
        return Brick;
    }
    return grid[cellIndex(x, y)];
}

void MapSet::clearCell(int x, int y) {
    if (!inGrid(x, y)) {
        return;
    }
    grid[cellIndex(x, y)] = Empty;
    drawTile(x, y, Empty);
}

void MapSet::clearScent() {
    std::memset(scent, 0, sizeof scent);
}

void MapSet::markScent(int16_t px, int16_t py) {
    // Pixels map to cells by truncating division: (40, 70) falls in cell (2, 4), and -15..15 all
    // fall in cell 0.
    int x = px / 16;
    int y = py / 16;
    if (inGrid(x, y)) {
        scent[cellIndex(x, y)] = SCENT_FRESH;
    }
    for (uint32_t& value : scent) {
        if (value != 0) {
            --value;
        }
    }
}

// Takes cell coordinates, not pixels as markScent does; Brick cells and cells off the grid report
// no scent.
uint32_t MapSet::scentAt(int16_t x, int16_t y) const {
    if (!inGrid(x, y) || grid[cellIndex(x, y)] == Brick) {
        return 0;
    }
    return scent[cellIndex(x, y)];
}

void MapSet::clearHoles() {
    holes.clear();
    refillCountdown = REFILL_DELAY;
}

void MapSet::queueHole(int x, int y) {
    if (!inGrid(x, y)) {
        return;
    }
    holes.push_back(HoleCell{static_cast<int8_t>(x), static_cast<int8_t>(y)});
}

void MapSet::refillTick() {
    if (holes.empty()) {
        return;
    }
    // The countdown only runs while a hole waits, so the front hole fills on the 100th call after
    // clearHoles or the previous fill.
    if (--refillCountdown != 0) {
        return;
    }
    HoleCell hole = holes.front();
    grid[cellIndex(hole.x, hole.y)] = Brick;
    drawTile(hole.x, hole.y, Brick);
    playAssetSample(SFX_REFILL);
    holes.pop_front();
    refillCountdown = REFILL_DELAY;
}

void MapSet::clearSpawns() {
    spawns.clear();
}

// Swaps keep order a permutation of 0..mapCount-1, which mode 1 of loadLevel plays through.
void MapSet::shuffleOrder() {
    for (int i = 0; i < mapCount; ++i) {
        order[i] = static_cast<uint8_t>(i);
    }
    for (int p = 0; p < mapCount; ++p) {
        int r = std::rand() % mapCount;
        uint8_t kept = order[p];
        order[p] = order[r];
        order[r] = kept;
    }
}

void MapSet::loadLevel(int position, int mode) {
    // Mode 1 follows the shuffled order and any other mode the file's order; position must be
    // below mapCount.
    int map = (mode == 1) ? order[position] : position;
    goldLeft = 0;
    clearHoles();
    clearSpawns();
    clearScent();
    clearLevelLayer();
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            int8_t kind = maps[map][cellIndex(x, y)];
            drawTile(x, y, kind);
            grid[cellIndex(x, y)] = kind;
            // When several cells hold PlayerStart, the last one met row by row wins; cell (3, 5)
            // gives a start of (48, 80) pixels.
            if (kind == PlayerStart) {
                startX = static_cast<int16_t>(x * 16);
                startY = static_cast<int16_t>(y * 16);
            } else if (kind == Gold) {
                ++goldLeft;
            } else if (kind == EnemyStart) {
                spawns.push_back(
                    SpawnPoint{static_cast<int16_t>(x * 16), static_cast<int16_t>(y * 16)});
            }
        }
    }
}
