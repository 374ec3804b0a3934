#include "score_storage.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A file descriptor closed by its owner.
class FileHandle {
public:
    explicit FileHandle(int fd) : fd(fd) {}
    ~FileHandle() { close(); }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    bool isOpen() const { return fd >= 0; }

    // Closes now, so that the caller learns of a failed close.
    bool close() {
        if (fd < 0) {
            return true;
        }
        int result = ::close(fd);
        fd = -1;
        return result == 0;
    }

    int fd;
};

size_t readUpTo(int fd, uint8_t* buffer, size_t size) {
    size_t done = 0;
    while (done < size) {
        ssize_t n = ::read(fd, buffer + done, size - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break; // the end of the data, or a read error: what was read counts as a short file
        }
        done += static_cast<size_t>(n);
    }
    return done;
}

bool writeAll(int fd, const uint8_t* data, size_t size) {
    size_t done = 0;
    while (done < size) {
        ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// The mode the new file gets: the old file's, or what creating it directly would have given.
mode_t replacementMode(const FileHandle& existing) {
    struct stat status;
    if (existing.isOpen() && fstat(existing.fd, &status) == 0) {
        return status.st_mode & 07777;
    }
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// A new file next to the one it is to replace; removed again unless it has replaced it.
class ReplacementFile {
public:
    explicit ReplacementFile(const std::string& target)
        : target(target), path(target + ".XXXXXX"), file(mkstemp(path.data())) {}
    ~ReplacementFile() {
        file.close();
        if (!committed && created) {
            ::unlink(path.c_str());
        }
    }
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    bool write(const ScoreFileBytes& bytes, mode_t mode) {
        return created && fchmod(file.fd, mode) == 0 &&
               writeAll(file.fd, bytes.data(), bytes.size()) && fsync(file.fd) == 0 && file.close();
    }

    bool replaceTarget() {
        committed = std::rename(path.c_str(), target.c_str()) == 0;
        return committed;
    }

private:
    std::string target;
    std::string path;
    FileHandle file;
    bool created = file.isOpen();
    bool committed = false;
};

} // namespace

bool readScoreFile(const std::string& path, ScoreTable& table) {
    FileHandle file(::open(path.c_str(), O_RDWR));
    if (!file.isOpen()) {
        return false;
    }
    ScoreFileBytes bytes;
    size_t size = readUpTo(file.fd, bytes.data(), bytes.size());
    table = decodeScoreFile(bytes.data(), size);
    return true;
}

bool writeScoreFile(const std::string& path, const ScoreTable& table) {
    FileHandle existing(::open(path.c_str(), O_WRONLY));
    if (!existing.isOpen() && errno != ENOENT) {
        return false; // there, but not writable: it keeps its contents
    }
    mode_t mode = replacementMode(existing);
    existing.close();
    ReplacementFile replacement(path);
    return replacement.write(encodeScoreFile(table), mode) && replacement.replaceTarget();
}
