#pragma once

#include <allegro.h>

// How loading a datafile ended.
enum class DatafileLoad {
    NotFound, // no regular file to read by that name, or not a datafile under the password set
    Damaged,  // a datafile that Allegro's loader or the game's drawing must not be given
    Loaded,
};

// Reads the datafile at path once, without waiting on a FIFO or a device, checks its bytes
// (checkDatafile, at least minimumObjects objects) and has Allegro load exactly those bytes,
// under the password set by packfile_password. Sets data to the loaded datafile, or to null.
DatafileLoad loadCheckedDatafile(const char* path, int minimumObjects, DATAFILE*& data);
