#pragma once

#include "file_handle.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/stat.h>

// A new file under a short name of its own in a directory, to take the place of a file there
// by a rename once it is complete; removed again unless it has.
class ReplacementFile {
public:
    explicit ReplacementFile(const std::string& directory);
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    bool isCreated() const { return created; }

    // Gives the new file the owner and group of the old one; false where this process may not.
    bool takeOwnerOf(const struct stat& old);

    // Writes data, gives the file mode and flushes it to disk.
    bool write(const uint8_t* data, size_t size, mode_t mode);

    // Renames the new file to target, which must be in the same directory, then flushes the
    // directory so that the rename outlasts a power loss.
    bool replace(const std::string& target);

private:
    bool flushDirectory() const;

    std::string directory;
    std::string path;
    FileHandle file;
    bool created;
    bool committed = false;
};
