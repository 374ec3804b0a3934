#pragma once

#include <cstddef>
#include <vector>

// Drives the game's data out of every cache: a buffer half as large again as the last-level
// cache, read a cache line at a time. The running game finds its bitmaps so after 10 ms asleep
// beside other work; a benchmark that repeats a tick at once finds them cached.
class ColdCaches {
public:
    ColdCaches();
    void evict();

private:
    std::vector<unsigned char> m_buffer;
};
