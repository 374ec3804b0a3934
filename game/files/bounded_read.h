#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// How reading a whole file of at most a given size ended.
enum class BoundedRead {
    Whole,   // contents holds the file
    TooLong, // the file holds more than the limit; contents holds the first limit + 1 bytes
    Failed,  // a read failed
};

// Reads fd from where it stands to its end, but never more than limit + 1 bytes, so that no
// file can make the caller hold more memory than it allows.
BoundedRead readAtMost(int fd, size_t limit, std::vector<uint8_t>& contents);
