#pragma once

#include "cstring.h"
#include "map_file_codec.h"

#include <cstdint>
#include <span>

// Moves the bytes of a whole map file through the framework's file and archive, so that their
// errors reach the user as the framework's error boxes. A file is taken only when all of it could
// be read, and replaced only by a complete new one.
class MapFileTransfer {
public:
    using FileBytes = std::span<std::uint8_t, MapFileCodec::kFileSize>;
    using ConstFileBytes = std::span<const std::uint8_t, MapFileCodec::kFileSize>;

    // False when the file cannot be opened; a short file or a read error raises.
    static bool readWhole(const CString& path, FileBytes bytes);
    // False when the file cannot be opened for writing; a write error raises, and the file keeps
    // its old content. The file is the one that a symbolic link finally names, and keeps its
    // owner, group, mode and hard links; one that is no regular file raises, left unopened.
    static bool replaceWith(const CString& path, ConstFileBytes bytes);
};
