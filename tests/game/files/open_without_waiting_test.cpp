// Opening a file by a name the user controls: whatever the name stands for, the open comes back
// at once; a file or a pipe then reads as after a plain open, and a device's read that would wait
// fails at once.
#include "../../support/file_faults.h"
#include "open_without_waiting.h"
#include "test_maps.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <future>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

const char* const name = "opened";

bool regularFile() {
    file_faults::writeBytes(name, {'a', 'b', 'c'});
    return true;
}

bool linkToRegularFile() {
    file_faults::writeBytes("target", {'a', 'b', 'c'});
    return ::symlink("target", name) == 0;
}

bool fifo() {
    return ::mkfifo(name, 0600) == 0;
}

bool linkToFifo() {
    return ::mkfifo("target", 0600) == 0 && ::symlink("target", name) == 0;
}

bool nullDevice() {
    return ::symlink("/dev/null", name) == 0;
}

bool zeroDevice() {
    return ::symlink("/dev/zero", name) == 0;
}

// Bound in the scratch directory, whose path under /tmp fits a socket's address.
// A pseudo-terminal's master, whose reads would wait for ever for its unopened other side.
bool terminalMaster() {
    return ::symlink("/dev/ptmx", name) == 0;
}

bool socketFile() {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::string path = (std::filesystem::current_path() / name).string();
    if (path.size() >= sizeof address.sun_path) {
        return false;
    }
    std::strcpy(address.sun_path, path.c_str());
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    bool bound =
        fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

bool nothing() {
    return true;
}

struct OpenCase {
    const char* name;
    bool (*arrange)();
    int error;              // 0: opens
    mode_t type;            // the kind of file opened
    std::string firstBytes; // what reads of up to four bytes give
};

void PrintTo(const OpenCase& openCase, std::ostream* out) {
    *out << openCase.name;
}

const OpenCase openCases[] = {
    {"RegularFile", regularFile, 0, S_IFREG, "abc"},
    {"LinkToRegularFile", linkToRegularFile, 0, S_IFREG, "abc"},
    {"FifoWithoutWriter", fifo, 0, S_IFIFO, ""},
    {"LinkToFifoWithoutWriter", linkToFifo, 0, S_IFIFO, ""},
    {"NullDevice", nullDevice, 0, S_IFCHR, ""},
    {"ZeroDevice", zeroDevice, 0, S_IFCHR, std::string(4, '\0')},
    {"TerminalMaster", terminalMaster, 0, S_IFCHR, ""},
    {"Socket", socketFile, ENXIO, 0, ""},
    {"Missing", nothing, ENOENT, 0, ""},
};

std::string readUpToFour(int fd) {
    char bytes[4];
    size_t done = 0;
    while (done < sizeof bytes) {
        ssize_t n = ::read(fd, bytes + done, sizeof bytes - done);
        if (n <= 0) {
            break;
        }
        done += static_cast<size_t>(n);
    }
    return std::string(bytes, done);
}

// What the open in a child process gave, 0 when it is as the case says; the child's time limit
// turns an open or a read that waits into a failure.
enum Outcome { AsExpected, WrongError, WrongType, WrongBytes, Unfinished = -1 };

Outcome openInChild(const OpenCase& openCase) {
    return static_cast<Outcome>(file_faults::runInChild([&openCase] {
        struct stat status {};
        int fd = openWithoutWaiting(name, O_RDONLY, status);
        if (fd < 0 || openCase.error != 0) {
            return fd < 0 && errno == openCase.error ? AsExpected : WrongError;
        }
        if ((status.st_mode & S_IFMT) != openCase.type) {
            return WrongType;
        }
        return readUpToFour(fd) == openCase.firstBytes ? AsExpected : WrongBytes;
    }));
}

class OpenWithoutWaitingTest : public ::testing::TestWithParam<OpenCase> {
protected:
    test_maps::ScratchDir scratch;
};

TEST_P(OpenWithoutWaitingTest, OpensAtOnceAndReadsWhatIsThere) {
    if (!GetParam().arrange()) {
        GTEST_SKIP() << "this machine cannot make this kind of file here";
    }
    EXPECT_EQ(openInChild(GetParam()), AsExpected)
        << "1: wrong error, 2: wrong kind of file, 3: wrong bytes, -1: did not finish";
}

INSTANTIATE_TEST_SUITE_P(, OpenWithoutWaitingTest, ::testing::ValuesIn(openCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A FIFO whose writer is there but writes only later: the reads wait for its bytes, as from
// any pipe, instead of finding none at once.
TEST(OpenWithoutWaitingPipeTest, ReadsWaitForTheWriter) {
    test_maps::ScratchDir scratch;
    ASSERT_EQ(::mkfifo(name, 0600), 0);
    int writer = ::open(name, O_RDWR | O_NONBLOCK); // a writer that does not wait for a reader
    ASSERT_GE(writer, 0);
    struct stat status {};
    int fd = openWithoutWaiting(name, O_RDONLY, status);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    auto reading = std::async(std::launch::async, [fd] { return readUpToFour(fd); });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_EQ(::write(writer, "abcd", 4), 4);
    if (reading.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        ::close(writer); // ends the pipe, so that the reader returns
    }
    EXPECT_EQ(reading.get(), "abcd");
    ::close(writer);
    ::close(fd);
}

} // namespace
