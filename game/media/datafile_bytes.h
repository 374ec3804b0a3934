#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

using DatafileBytes = std::vector<uint8_t>;

// The stream of the Allegro datafile at path as Allegro's loader reads it: after its magic
// number, decrypted with the password set by packfile_password and unpacked when the whole file
// is packed. At most limit + 1 bytes are read: a longer stream is known by its size. False when
// Allegro cannot open the file so.
bool readDatafileStream(const char* path, size_t limit, DatafileBytes& stream);

// Unpacks an object packed on its own: exactly size bytes from exactly the packed bytes given,
// with Allegro's own LZSS reader. False when the packed bytes end early or hold more.
bool unpackObject(const uint8_t* packed, size_t packedSize, size_t size, DatafileBytes& object);
