/*
 * Hands each fuzz input to the game's load as a file: one memory file, made once, is rewritten for
 * every input and opened by its /proc/self/fd path, and only a datafile the load reports Loaded is
 * used and unloaded. setUpDatafileStart must run before startOnDatafile.
 */
#include "datafile_start.h"

#include "asset_use.h"
#include "datafile_load.h"
#include "fuzz_check.h"
#include "headless_media.h"
#include "media.h"

#include <allegro.h>

#include <string>
#include <sys/mman.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

// For the whole run, never released: Allegro may have shut down before static destructors run.
HeadlessMedia* media = nullptr;
int file = -1;
std::string path;

} // namespace

void setUpDatafileStart() {
    media = new HeadlessMedia;
    fuzzCheck(media->ok(), "Allegro and the drawing bitmaps are set up");
    file = memfd_create("assets.dat", 0);
    fuzzCheck(file >= 0, "the file exists");
    path = "/proc/self/fd/" + std::to_string(file);
}

void startOnDatafile(const uint8_t* bytes, size_t size) {
    // Truncating first drops the bytes that a longer earlier input left past this input's end.
    fuzzCheck(ftruncate(file, 0) == 0 && pwrite(file, bytes, size, 0) == static_cast<ssize_t>(size),
              "the datafile is written whole");
    DATAFILE* data;
    if (loadCheckedDatafile(path.c_str(), ASSET_COUNT, data) == DatafileLoad::Loaded) {
        useAsTheGameDoes(data);
        unload_datafile(data);
    }
}
