// The editor's load and save of a whole map file: the file's bytes read or written, and the
// map codec between them and the 256 maps of the view.

#include "file_replacement.h"
#include "map_file_codec.h"
#include "scratch_dir.h"
#include "shipped_data.h"
#include "tick_share.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <fcntl.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using FileBytes = std::array<std::uint8_t, MapFileCodec::kFileSize>;
using MapCells = std::array<std::int8_t, MapFileCodec::kCellCount>;

bool readWhole(const std::string& path, FileBytes& bytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (got <= 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    ::close(fd);
    return done == bytes.size();
}

bool writeAll(int fd, const FileBytes& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (put <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(put);
    }
    return true;
}

// The new file beside the target, written whole, flushed to the disk and closed, then renamed
// over the target.
bool replaceWith(const std::string& path, const FileBytes& bytes) {
    FileReplacement replacement(path);
    if (!replacement.isReady()) {
        return false;
    }
    const int fd = ::open(replacement.newPath().c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    if (::close(fd) != 0 || !written) {
        return false;
    }
    return replacement.commit();
}

// The build's maps in the editor's cells, and a scratch directory holding them as a map file.
class EditorFiles {
public:
    EditorFiles() : m_bytes(std::make_unique<FileBytes>()), m_cells(std::make_unique<MapCells>()) {
        std::vector<std::uint8_t> shipped = readFileBytes(shippedDataPath("maps.bin"));
        shipped.resize(MapFileCodec::kFileSize, 0);
        std::copy(shipped.begin(), shipped.end(), m_bytes->begin());
        MapFileCodec::decode(*m_bytes, *m_cells);
        m_ready = m_scratch.ok() && replaceWith(path(), *m_bytes);
    }

    bool ready() const { return m_ready; }
    std::string path() const { return m_scratch.path() + "/levels.bin"; }
    FileBytes& bytes() { return *m_bytes; }
    MapCells& cells() { return *m_cells; }

private:
    ScratchDir m_scratch;
    std::unique_ptr<FileBytes> m_bytes;
    std::unique_ptr<MapCells> m_cells;
    bool m_ready = false;
};

// "Load": the whole file read, then decoded into the 256 maps.
void BM_EditorLoad(benchmark::State& state) {
    EditorFiles files;
    if (!files.ready()) {
        state.SkipWithError("cannot write a map file in a scratch directory");
        return;
    }
    const std::string path = files.path();
    for (auto _ : state) {
        if (!readWhole(path, files.bytes())) {
            state.SkipWithError("cannot read the map file back");
            break;
        }
        MapFileCodec::decode(files.bytes(), files.cells());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(MapFileCodec::kFileSize));
    reportTickShare(state);
}
BENCHMARK(BM_EditorLoad)->UseRealTime();

// "Save": the 256 maps encoded, then the file replaced by a complete new one.
void BM_EditorSave(benchmark::State& state) {
    EditorFiles files;
    if (!files.ready()) {
        state.SkipWithError("cannot write a map file in a scratch directory");
        return;
    }
    const std::string path = files.path();
    for (auto _ : state) {
        MapFileCodec::encode(files.cells(), files.bytes());
        if (!replaceWith(path, files.bytes())) {
            state.SkipWithError("cannot replace the map file");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(MapFileCodec::kFileSize));
    reportTickShare(state);
}
BENCHMARK(BM_EditorSave)->UseRealTime();

// The codec alone, both ways, for the share of the work that is not the file system's.
void BM_EditorCodec(benchmark::State& state) {
    EditorFiles files;
    for (auto _ : state) {
        MapFileCodec::encode(files.cells(), files.bytes());
        MapFileCodec::decode(files.bytes(), files.cells());
        benchmark::ClobberMemory();
    }
    reportTickShare(state);
}
BENCHMARK(BM_EditorCodec);

} // namespace
