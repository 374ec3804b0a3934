// A "maps.bin" that cannot serve as a map file stops the start of a run with its message and
// exit code 1, before the high scores are read, so "user.bin" and "maps.bin" stay as they were.
#include "../../support/file_faults.h"
#include "game.h"
#include "test_maps.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

const char* const notFound = "^maps\\.bin not found!$";
const char* const invalid = "^Invalid map file\\.$";

using file_faults::Bytes;
using file_faults::directoryListing;
using file_faults::opensForReading;
using file_faults::readBytes;
using file_faults::readBytesWhateverTheMode;
using file_faults::writeBytes;
using file_faults::writeOnlyProcFile;

Bytes oneMap() {
    return test_maps::encodeMaps({test_maps::mapFromRows({"P$$"})});
}

bool directory() {
    return fs::create_directory("maps.bin");
}

// A file whose opening fails: for root a procfs file without read permission, which root
// cannot pass; for anyone else a file without permissions.
bool unopenable() {
    if (geteuid() != 0) {
        writeBytes("maps.bin", oneMap());
        return ::chmod("maps.bin", 0) == 0;
    }
    return !opensForReading(writeOnlyProcFile) && fs::exists(writeOnlyProcFile) &&
           ::symlink(writeOnlyProcFile, "maps.bin") == 0;
}

// A file that opens but fails at its first read: the reading process's own memory, whose
// page 0 is never mapped.
bool failsToRead() {
    return ::symlink("/proc/self/mem", "maps.bin") == 0;
}

bool fifoWithoutWriter() {
    return ::mkfifo("maps.bin", 0600) == 0;
}

bool linkTo(const char* device) {
    return ::symlink(device, "maps.bin") == 0;
}

// A pseudo-terminal's master: its reads would wait for ever for the other side.
bool terminalMaster() {
    return linkTo("/dev/ptmx");
}

bool nullDevice() {
    return linkTo("/dev/null");
}

bool zeroDevice() {
    return linkTo("/dev/zero");
}

// Bound by its relative name, which fits a socket's address whatever the scratch path.
bool socketFile() {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, "maps.bin");
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    bool bound =
        fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

bool cutInsideTheFirstRecord() {
    Bytes bytes = oneMap();
    bytes.resize(300);
    writeBytes("maps.bin", bytes);
    return true;
}

struct MapFileFault {
    const char* name;
    bool (*arrange)(); // false: this machine offers no way to make the fault
    const char* message;
};

void PrintTo(const MapFileFault& fault, std::ostream* out) {
    *out << fault.name;
}

const MapFileFault mapFileFaults[] = {
    {"IsADirectory", directory, invalid}, // opens on Linux; its first read fails
    {"CannotBeOpened", unopenable, notFound},
    {"FailsToRead", failsToRead, invalid},
    {"CutInsideTheFirstRecord", cutInsideTheFirstRecord, invalid},
    {"FifoWithoutWriter", fifoWithoutWriter, invalid}, // reads as an empty file
    {"TerminalMaster", terminalMaster, invalid},       // its read fails at once
    {"NullDevice", nullDevice, invalid},
    {"ZeroDevice", zeroDevice, invalid}, // a first record of zeros, without a start
    {"Socket", socketFile, notFound},    // cannot be opened
};

// allegro_message without a display driver prints to stdout; the check of a death test reads
// stderr, so the child sends both to the same place. The alarm ends a start that waits.
void startARun() {
    ::alarm(file_faults::childSeconds);
    std::fflush(stdout);
    dup2(STDERR_FILENO, STDOUT_FILENO);
    Game game;
}

class MapFileFaultTest : public ::testing::TestWithParam<MapFileFault> {
protected:
    test_maps::ScratchDir scratch;
};

TEST_P(MapFileFaultTest, EndsTheStartWithItsMessageAndLeavesTheFilesAlone) {
    Bytes scores(250);
    for (size_t i = 0; i < scores.size(); ++i) {
        scores[i] = static_cast<uint8_t>(i * 7 + 1);
    }
    writeBytes("user.bin", scores);
    if (!GetParam().arrange()) {
        GTEST_SKIP() << "this machine offers no way to make this fault";
    }
    bool regularMapFile = fs::is_regular_file(fs::symlink_status("maps.bin"));
    Bytes maps = regularMapFile ? readBytesWhateverTheMode("maps.bin") : Bytes();

    EXPECT_EXIT(startARun(), ::testing::ExitedWithCode(1), GetParam().message);

    EXPECT_EQ(readBytes("user.bin"), scores);
    EXPECT_EQ(directoryListing(), (std::set<std::string>{"maps.bin", "user.bin"}));
    if (regularMapFile) {
        EXPECT_EQ(readBytesWhateverTheMode("maps.bin"), maps);
    }
}

INSTANTIATE_TEST_SUITE_P(, MapFileFaultTest, ::testing::ValuesIn(mapFileFaults),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
