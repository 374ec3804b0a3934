#pragma once

#include "file_handle.h"

#include <cstddef>
#include <cstdint>
#include <string>

// A file in memory that holds given bytes and, sealed, can no longer change: what a library
// that reads only by name is given to read, so that it reads exactly the bytes the caller has.
class SealedMemoryFile {
public:
    SealedMemoryFile(const uint8_t* data, size_t size);
    SealedMemoryFile(const SealedMemoryFile&) = delete;
    SealedMemoryFile& operator=(const SealedMemoryFile&) = delete;

    bool isMade() const { return made; }

    // The name that opens it, valid while it lives.
    const std::string& path() const { return name; }

private:
    FileHandle file;
    std::string name;
    bool made = false;
};
