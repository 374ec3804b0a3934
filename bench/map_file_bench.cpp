// The game's reading of "maps.bin" at start-up.

#include "map_file.h"
#include "map_set.h"
#include "scratch_dir.h"
#include "shipped_data.h"
#include "tick_share.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

// A whole editor file of 131,072 bytes: as many maps as the game takes (255, the shipped ones
// over and over) and a last record without a player start that ends the list.
std::vector<std::uint8_t> fullestMapFile(const std::vector<std::uint8_t>& shipped) {
    std::vector<std::uint8_t> bytes(MAP_FILE_BYTES, 0);
    auto maps = std::make_unique<int8_t[][MAP_CELLS]>(MAP_RECORDS_MAX);
    const int count = decodeMapFile(shipped.data(), shipped.size(), maps.get());
    for (int m = 0; count > 0 && m < MAP_RECORDS_MAX - 1; ++m) {
        const std::size_t from = static_cast<std::size_t>(m % count) * MAP_RECORD_BYTES;
        std::copy_n(shipped.begin() + static_cast<std::ptrdiff_t>(from), MAP_RECORD_BYTES,
                    bytes.begin() + static_cast<std::ptrdiff_t>(m) * MAP_RECORD_BYTES);
    }
    return bytes;
}

enum class MapFileKind { Shipped, Fullest };

std::vector<std::uint8_t> mapFileOf(MapFileKind kind) {
    const std::vector<std::uint8_t> shipped = readFileBytes(shippedDataPath("maps.bin"));
    return kind == MapFileKind::Shipped ? shipped : fullestMapFile(shipped);
}

std::string mapFileLabel(const std::vector<std::uint8_t>& bytes) {
    auto maps = std::make_unique<int8_t[][MAP_CELLS]>(MAP_RECORDS_MAX);
    const int count = decodeMapFile(bytes.data(), bytes.size(), maps.get());
    return std::to_string(bytes.size()) + " bytes, " + std::to_string(count) + " maps";
}

// The MapSet constructor: open, read and decode "maps.bin" from the working directory, then the
// first play order. The level set is built in place each time, as the game builds it once.
void BM_MapSetReadsMapFile(benchmark::State& state, MapFileKind kind) {
    const std::vector<std::uint8_t> bytes = mapFileOf(kind);
    auto maps = std::make_unique<int8_t[][MAP_CELLS]>(MAP_RECORDS_MAX);
    // The game would end the process on a refused file.
    if (decodeMapFile(bytes.data(), bytes.size(), maps.get()) == 0) {
        state.SkipWithError("the build's maps.bin is missing or refused");
        return;
    }
    ScratchDir scratch;
    if (!scratch.ok() || !writeFileBytes("maps.bin", bytes)) {
        state.SkipWithError("cannot write maps.bin in a scratch directory");
        return;
    }
    alignas(MapSet) static unsigned char storage[sizeof(MapSet)];
    for (auto _ : state) {
        MapSet* mapSet = new (storage) MapSet();
        benchmark::DoNotOptimize(mapSet->mapCount);
        mapSet->~MapSet();
    }
    state.SetLabel(mapFileLabel(bytes));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(bytes.size()));
    reportTickShare(state);
}
BENCHMARK_CAPTURE(BM_MapSetReadsMapFile, shipped, MapFileKind::Shipped)->UseRealTime();
BENCHMARK_CAPTURE(BM_MapSetReadsMapFile, full_255_maps, MapFileKind::Fullest)->UseRealTime();

// decodeMapFile alone, on the bytes in memory.
void BM_DecodeMapFile(benchmark::State& state, MapFileKind kind) {
    const std::vector<std::uint8_t> bytes = mapFileOf(kind);
    auto maps = std::make_unique<int8_t[][MAP_CELLS]>(MAP_RECORDS_MAX);
    for (auto _ : state) {
        int count = decodeMapFile(bytes.data(), bytes.size(), maps.get());
        benchmark::DoNotOptimize(count);
        benchmark::ClobberMemory();
    }
    state.SetLabel(mapFileLabel(bytes));
    reportTickShare(state);
}
BENCHMARK_CAPTURE(BM_DecodeMapFile, shipped, MapFileKind::Shipped);
BENCHMARK_CAPTURE(BM_DecodeMapFile, full_255_maps, MapFileKind::Fullest);

} // namespace
