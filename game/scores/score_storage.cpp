#include "score_storage.h"

#include "file_handle.h"
#include "in_place_write.h"
#include "link_target.h"
#include "open_without_waiting.h"
#include "replacement_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

// What creating the file directly would have given it.
mode_t newFileMode() {
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

bool writeNewFile(const std::string& target, const ScoreFileBytes& bytes) {
    ReplacementFile replacement(directoryOf(target));
    return replacement.write(bytes.data(), bytes.size(), newFileMode()) &&
           replacement.replace(target);
}

// A new file takes the old one's place when that keeps everything the user set up: its other
// names, its owner and group, its mode. Otherwise the old file itself is written over.
bool replaceExisting(const std::string& target, const FileHandle& existing, const struct stat& old,
                     const ScoreFileBytes& bytes) {
    if (old.st_nlink == 1) {
        ReplacementFile replacement(directoryOf(target));
        if (replacement.takeOwnerOf(old)) {
            return replacement.write(bytes.data(), bytes.size(), old.st_mode & 07777) &&
                   replacement.replace(target);
        }
    }
    return overwriteInPlace(existing.fd, bytes.data(), bytes.size());
}

} // namespace

bool readScoreFile(const std::string& path, ScoreTable& table) {
    struct stat status;
    FileHandle file(openWithoutWaiting(path.c_str(), O_RDWR, status));
    if (!file.isOpen()) {
        return false;
    }
    ScoreFileBytes bytes;
    size_t size = readUpTo(file.fd, bytes.data(), bytes.size());
    table = decodeScoreFile(bytes.data(), size);
    return true;
}

bool writeScoreFile(const std::string& path, const ScoreTable& table) {
    std::string target;
    if (!finalLinkTarget(path, target)) {
        return false;
    }
    ScoreFileBytes bytes = encodeScoreFile(table);
    struct stat old;
    FileHandle existing(openWithoutWaiting(target.c_str(), O_RDWR, old));
    if (!existing.isOpen()) {
        // A file that is there but not readable and writable keeps its contents.
        return errno == ENOENT && writeNewFile(target, bytes);
    }
    if (!S_ISREG(old.st_mode)) {
        return false; // a device or the like is never replaced by a plain file
    }
    return replaceExisting(target, existing, old, bytes);
}
