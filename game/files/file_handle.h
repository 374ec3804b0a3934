#pragma once

#include <cstddef>
#include <cstdint>

// A file descriptor closed by its owner.
class FileHandle {
public:
    explicit FileHandle(int fd) : fd(fd) {}
    ~FileHandle() { close(); }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    bool isOpen() const { return fd >= 0; }

    // Closes now, so that the caller learns of a failed close.
    bool close();

    int fd;
};

// Reads up to size bytes from the start of the file; a read error ends the data like its end.
size_t readUpTo(int fd, uint8_t* buffer, size_t size);

// Writes all of data from the start of the file; false when any write fails or stops short.
bool writeFromStart(int fd, const uint8_t* data, size_t size);
