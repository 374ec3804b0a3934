/*
 * Supplies the file tests with a scratch directory per test, byte reads and writes through
 * file_faults, patterned content, nodes of special kinds and a scoped cap on file size. The
 * directory's name is built from the process id and the current test. The socket is bound under a
 * short temporary name and then renamed. FileSizeLimit lowers only the soft limit and ignores
 * SIGXFSZ, restoring both in reverse order when destroyed.
 */
#include "file_test_support.h"

#include "../support/file_faults.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace fs = std::filesystem;

ScratchDirectory::ScratchDirectory() {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    // Outside a running test the name falls back to "scratch".
    std::string name = std::string("plinder_") + std::to_string(::getpid()) + "_" +
                       (test != nullptr ? test->name() : "scratch");
    for (char& c : name) {
        if (c == '/') {
            c = '_';
        }
    }
    m_path = fs::temp_directory_path() / name;
    // Clears anything left under the same name by an earlier run.
    fs::remove_all(m_path);
    fs::create_directories(m_path);
}

ScratchDirectory::~ScratchDirectory() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(m_path, ignored);
}

std::size_t ScratchDirectory::entryCount() const {
    return std::distance(fs::directory_iterator(m_path), fs::directory_iterator());
}

void writeFile(const fs::path& file, const FileContent& content) {
    file_faults::writeBytes(file, content);
}

FileContent readFile(const fs::path& file) {
    return file_faults::readBytes(file);
}

FileContent patternedContent(std::size_t size) {
    FileContent content(size);
    for (std::size_t i = 0; i < size; ++i) {
        // i * 31 cycles through byte values, and i / 4096 shifts each 4096-byte block: byte 0 is 0
        // but byte 4096 is (126976 + 1) mod 256 = 1.
        content[i] = static_cast<std::uint8_t>(i * 31 + i / 4096);
    }
    return content;
}

namespace {

// A socket's name must fit its address, so it is bound under a short name and then moved.
bool makeSocket(const fs::path& path) {
    // A short path under the temporary directory, named by process id.
    fs::path bound = fs::temp_directory_path() / ("plinder_" + std::to_string(::getpid()));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A path that does not fit sun_path with its terminator cannot be bound.
    if (bound.string().size() >= sizeof address.sun_path) {
        return false;
    }
    std::strcpy(address.sun_path, bound.c_str());
    std::error_code failed;
    // Removes a socket a previous run may have left, which would make bind fail.
    fs::remove(bound, failed);
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    bool made =
        fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0) {
        ::close(fd);
    }
    // The rename sets failed if it cannot move the bound socket to the requested path.
    fs::rename(bound, path, failed);
    return made && !failed;
}

} // namespace

bool makeNode(NodeKind kind, const fs::path& path) {
    switch (kind) {
    case NodeKind::Directory:
        return ::mkdir(path.c_str(), 0755) == 0;
    case NodeKind::Fifo:
        return ::mkfifo(path.c_str(), 0666) == 0;
    case NodeKind::Socket:
        return makeSocket(path);
    case NodeKind::CharacterDevice:
        // Creating a device node needs privilege, so the call fails and false is returned
        // otherwise.
        return ::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    }
    // Reached only by a value outside the listed kinds.
    return false;
}

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &m_saved);
    // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of ending the
    // process.
    m_savedHandler = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered; the hard limit stays, so the saved value can be set back.
    rlimit limit{bytes, m_saved.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &m_saved);
    // Restores the saved limit and then the saved handler, so the signal is ignored until the
    // original size limit is back.
    std::signal(SIGXFSZ, m_savedHandler);
}
