#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The bytes that a file holds before it is written in place, read before the first write and
// kept with the file open, so that a write that fails part way can put them back.
class PreviousContents {
public:
    explicit PreviousContents(const std::string& path);
    ~PreviousContents();
    PreviousContents(const PreviousContents&) = delete;
    PreviousContents& operator=(const PreviousContents&) = delete;

    // False when the file could not be opened for reading and writing or not read whole; then
    // error() holds the cause.
    bool isKept() const { return m_fd >= 0; }
    int error() const { return m_error; }

    // Writes the kept bytes back over whatever the file holds now, cuts it to their length and
    // puts it onto the disk; false when any of that fails.
    bool restore() const;

private:
    bool readAll();

    int m_fd = -1;
    int m_error = 0;
    std::vector<std::uint8_t> m_bytes;
};
