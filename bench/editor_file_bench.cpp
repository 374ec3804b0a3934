// The editor's "Load" and "Save" of a whole map file as its dialog runs them once the file has
// been chosen: the file's bytes moved through the framework's file and archive (a save replaces
// the file by a complete new one, flushed to the disk), and the map codec between the bytes and
// the 256 maps of the view.

#include "map_file_codec.h"
#include "map_file_transfer.h"
#include "scratch_dir.h"
#include "shipped_data.h"
#include "tick_share.h"

#include <QString>
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using MapCells = std::array<std::int8_t, MapFileCodec::kCellCount>;

// The build's maps in the editor's cells, and a scratch directory holding them as a map file.
class EditorFiles {
public:
    EditorFiles() : m_cells(std::make_unique<MapCells>()) {
        std::vector<std::uint8_t> bytes = readFileBytes(shippedDataPath("maps.bin"));
        bytes.resize(MapFileCodec::kFileSize, 0);
        MapFileCodec::decode(MapFileTransfer::ConstFileBytes(bytes), *m_cells);
        const std::string file = m_scratch.path() + "/levels.bin";
        m_path = CString(QString::fromStdString(file).toStdWString().c_str());
        m_ready = m_scratch.ok() && writeFileBytes(file, bytes);
    }

    bool ready() const { return m_ready; }
    const CString& path() const { return m_path; }
    MapCells& cells() { return *m_cells; }

private:
    ScratchDir m_scratch;
    std::unique_ptr<MapCells> m_cells;
    CString m_path;
    bool m_ready = false;
};

// Runs pass on a fresh map file's worth of bytes once an iteration; a pass gives what failed,
// or nullptr. Every pass counts as one map file moved.
template <typename Pass> void timeFilePasses(benchmark::State& state, Pass pass) {
    EditorFiles files;
    if (!files.ready()) {
        state.SkipWithError("cannot write a map file in a scratch directory");
        return;
    }
    for (auto _ : state) {
        std::vector<std::uint8_t> bytes(MapFileCodec::kFileSize);
        if (const char* failure = pass(files, bytes)) {
            state.SkipWithError(failure);
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(MapFileCodec::kFileSize));
    reportTickShare(state);
}

void BM_EditorLoad(benchmark::State& state) {
    timeFilePasses(state, [](EditorFiles& files, std::vector<std::uint8_t>& bytes) -> const char* {
        if (!MapFileTransfer::readWhole(files.path(), MapFileTransfer::FileBytes(bytes))) {
            return "cannot open the map file";
        }
        MapFileCodec::decode(MapFileTransfer::ConstFileBytes(bytes), files.cells());
        benchmark::ClobberMemory();
        return nullptr;
    });
}
BENCHMARK(BM_EditorLoad)->UseRealTime();

void BM_EditorSave(benchmark::State& state) {
    timeFilePasses(state, [](EditorFiles& files, std::vector<std::uint8_t>& bytes) -> const char* {
        MapFileCodec::encode(files.cells(), MapFileTransfer::FileBytes(bytes));
        if (!MapFileTransfer::replaceWith(files.path(), MapFileTransfer::ConstFileBytes(bytes))) {
            return "cannot open the map file for writing";
        }
        return nullptr;
    });
}
BENCHMARK(BM_EditorSave)->UseRealTime();

// The codec alone, both ways: the share of the work that is not the file's.
void BM_EditorCodec(benchmark::State& state) {
    EditorFiles files;
    std::vector<std::uint8_t> bytes(MapFileCodec::kFileSize);
    for (auto _ : state) {
        MapFileCodec::encode(files.cells(), MapFileTransfer::FileBytes(bytes));
        MapFileCodec::decode(MapFileTransfer::ConstFileBytes(bytes), files.cells());
        benchmark::ClobberMemory();
    }
    reportTickShare(state);
}
BENCHMARK(BM_EditorCodec);

} // namespace
