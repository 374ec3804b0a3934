/*
 * Pushes earlier data out of the caches by reading a buffer one and a half times the last-level
 * cache, one byte per cache line; both sizes come from sysconf, with fixed fallbacks.
 */
#include "cold_caches.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

namespace {

// Where the system does not tell the size of its last-level cache.
constexpr long kAssumedCacheBytes = 64L << 20;

size_t evictionBytes() {
    long cache = sysconf(_SC_LEVEL3_CACHE_SIZE);
    if (cache <= 0) {
        cache = sysconf(_SC_LEVEL2_CACHE_SIZE);
    }
    if (cache <= 0) {
        cache = kAssumedCacheBytes;
    }
    // Half again: a 32 MiB cache gives a 48 MiB buffer.
    return static_cast<size_t>(cache + cache / 2);
}

long lineBytes() {
    long line = sysconf(_SC_LEVEL1_DCACHE_LINESIZE);
    return line > 0 ? line : 64;
}

} // namespace

ColdCaches::ColdCaches() : m_buffer(evictionBytes(), 1) {}

void ColdCaches::evict() {
    const size_t step = static_cast<size_t>(lineBytes());
    unsigned sum = 0;
    for (size_t i = 0; i < m_buffer.size(); i += step) {
        sum += m_buffer[i];
    }
    // Keeps the reads from being dropped as unused.
    benchmark::DoNotOptimize(sum);
}
