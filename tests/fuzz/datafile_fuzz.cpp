// The game's start on any "assets.dat": its load (the check, and only for a datafile it passes,
// Allegro's loader) and the game's use of the objects, headless on memory bitmaps without a sound
// driver. Nothing the check lets through may crash, leak or touch memory it does not own. The input
// is the file as it is without the password's cipher, which changes every byte on its own.
#include "asset_use.h"
#include "datafile_load.h"
#include "fuzz_check.h"
#include "headless_media.h"
#include "media.h"

#include <allegro.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// For the whole run, never released: Allegro may have shut down before static destructors run.
HeadlessMedia* media = nullptr;

// The datafile lives in memory; Allegro opens it by a path like any file.
int file = -1;
std::string path;

void replaceFile(const uint8_t* bytes, size_t size) {
    fuzzCheck(ftruncate(file, 0) == 0 && pwrite(file, bytes, size, 0) == static_cast<ssize_t>(size),
              "the input is written whole");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    media = new HeadlessMedia;
    fuzzCheck(media->ok(), "Allegro and the drawing bitmaps are set up");
    file = memfd_create("assets.dat", 0);
    fuzzCheck(file >= 0, "the file exists");
    path = "/proc/self/fd/" + std::to_string(file);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    replaceFile(bytes, size);
    DATAFILE* data;
    if (loadCheckedDatafile(path.c_str(), ASSET_COUNT, data) == DatafileLoad::Loaded) {
        useAsTheGameDoes(data);
        unload_datafile(data);
    }
    return 0;
}
