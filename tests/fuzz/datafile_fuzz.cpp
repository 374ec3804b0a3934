// The game's start on any "assets.dat": its load (the check, and only for a datafile it passes,
// Allegro's loader) and the game's use of the objects, headless on memory bitmaps without a sound
// driver. Nothing the check lets through may crash, leak or touch memory it does not own. The input
// is the file as it is without the password's cipher, which changes every byte on its own.
#include "datafile_start.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setUpDatafileStart();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    startOnDatafile(bytes, size);
    return 0;
}
