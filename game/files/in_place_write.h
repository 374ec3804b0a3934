#pragma once

#include <cstddef>
#include <cstdint>

// Makes the file open read-write on fd hold exactly data: written over its old contents,
// cut to length and flushed to disk. The old contents are read first; when any step fails
// they are written back, so the file ends as it was, and the result is false.
bool overwriteInPlace(int fd, const uint8_t* data, size_t size);
