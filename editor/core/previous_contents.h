#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <sys/types.h>

// What a write of writeSize bytes from the start of a file changes, read before the first write
// and kept with the file open, so that a write that fails part way can put it back: the old
// bytes of that range and the file's old length. Memory is bounded by the write, not the file.
class PreviousContents {
public:
    PreviousContents(const std::string& path, std::size_t writeSize);
    ~PreviousContents();
    PreviousContents(const PreviousContents&) = delete;
    PreviousContents& operator=(const PreviousContents&) = delete;

    // False when the file could not be opened for reading and writing, or its range not kept
    // (no memory for it, a read error); then error() holds the cause.
    bool isKept() const { return m_fd >= 0; }
    int error() const { return m_error; }

    // Writes the kept bytes back over whatever the file holds now, gives it its old length and
    // puts it onto the disk; false when any of that fails.
    bool restore() const;

private:
    bool readRange(std::size_t writeSize);

    int m_fd = -1;
    int m_error = 0;
    std::unique_ptr<std::uint8_t[]> m_bytes;
    std::size_t m_size = 0;
    off_t m_length = 0;
};
