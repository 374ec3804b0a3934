#pragma once

#include <cstddef>
#include <cstdint>

// The game's start on given bytes as "assets.dat", for the datafile fuzz targets: the bytes in a
// memory file that the game's load opens by its path, then, for a datafile the load takes, the
// game's use of its objects, headless on memory bitmaps without a sound driver.

// Once, from LLVMFuzzerInitialize.
void setUpDatafileStart();

void startOnDatafile(const uint8_t* bytes, size_t size);
