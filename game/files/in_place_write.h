#pragma once

#include <cstddef>
#include <cstdint>

// Makes the file open read-write on fd hold exactly data: written over its old contents,
// flushed, cut to length and flushed again. Only what the write covers is kept first, the old
// bytes of its range and the file's length, so memory is bounded by size, not by the file;
// when any step fails they are put back and the result is false. False, with nothing written,
// when even those cannot be kept (no memory, a read error).
bool overwriteInPlace(int fd, const uint8_t* data, size_t size);
