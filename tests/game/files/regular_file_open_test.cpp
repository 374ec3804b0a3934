/*
 * Checks openRegularForReading against each kind of thing that can stand at a path. The fixture
 * makes a file, links, a FIFO, a directory and a bound socket in a directory named by the process
 * id. Each open runs in a forked child, so an open that waits is ended by an alarm instead of
 * hanging the test. Only a regular file, named directly or through a link, may open, and it must
 * open in blocking mode with its contents readable.
 */
#include "file_handle.h"
#include "regular_file_open.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A directory of its own holding one thing of each kind that may stand where a file is read.
class RegularFileOpenTest : public ::testing::Test {
protected:
    RegularFileOpenTest() {
        fs::create_directories(dir);
        std::ofstream(dir / "file") << "contents";
        fs::create_symlink("file", dir / "link");
        // The FIFO has no writer, so a plain open for reading would block there.
        mkfifo((dir / "fifo").c_str(), 0600);
        fs::create_symlink("fifo", dir / "link-to-fifo");
        fs::create_directory(dir / "directory");
        bindSocket();
    }
    ~RegularFileOpenTest() override {
        ::close(socketFd);
        fs::remove_all(dir);
    }

    void bindSocket() {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::string path = (dir / "socket").string();
        // An ASSERT in this helper only returns from bindSocket; the failure is recorded, but
        // construction and the test body still go on.
        ASSERT_LT(path.size(), sizeof address.sun_path);
        std::strcpy(address.sun_path, path.c_str());
        socketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_EQ(::bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    }

    // The open in a child that an alarm ends should it wait: 0 for a regular file opened in
    // blocking mode, 1 for Missing, 2 for NotRegular, the signal's exit otherwise.
    int openInChild(const fs::path& path) const {
        pid_t child = fork();
        if (child == 0) {
            // After two seconds SIGALRM ends the child, and the parent reports 128 plus the signal
            // number, which is no ReadOpening value.
            alarm(2);
            int fd;
            ReadOpening opening = openRegularForReading(path.c_str(), fd);
            FileHandle file(fd);
            if (opening == ReadOpening::Opened) {
                char text[9] = {};
                bool blocking = (fcntl(fd, F_GETFL) & O_NONBLOCK) == 0;
                // Exit 3 marks a file that opened but is non-blocking, shorter than 8 bytes or
                // holding other bytes.
                _exit(blocking && readUpTo(fd, reinterpret_cast<uint8_t*>(text), 8) == 8 &&
                              std::string(text) == "contents"
                          ? 0
                          : 3);
            }
            // A refusal must leave fd at -1, and the exit code is then the ReadOpening value
            // itself.
            _exit(fd == -1 ? static_cast<int>(opening) : 3);
        }
        int status = 0;
        waitpid(child, &status, 0);
        // The status is decoded so a normal exit returns its code and a death by signal returns
        // 128 plus the signal number, keeping the two apart.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    const fs::path dir =
        fs::temp_directory_path() / ("regular-file-open-" + std::to_string(getpid()));
    int socketFd = -1;
};

TEST_F(RegularFileOpenTest, OnlyARegularFileIsOpenedAndNothingWaits) {
    struct Row {
        const char* name;
        ReadOpening opening;
    };
    for (Row row :
         {Row{"file", ReadOpening::Opened}, Row{"link", ReadOpening::Opened},
          Row{"none", ReadOpening::Missing}, Row{"fifo", ReadOpening::NotRegular},
          Row{"link-to-fifo", ReadOpening::NotRegular}, Row{"directory", ReadOpening::NotRegular},
          Row{"socket", ReadOpening::NotRegular}}) {
        EXPECT_EQ(openInChild(dir / row.name), static_cast<int>(row.opening)) << row.name;
    }
    // /dev/zero lies outside the fixture directory; it is a character device that never ends, so
    // it must be refused, not opened.
    EXPECT_EQ(openInChild("/dev/zero"), static_cast<int>(ReadOpening::NotRegular));
}

} // namespace
