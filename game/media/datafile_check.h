#pragma once

#include <cstddef>

// What a walk through the structure of an Allegro datafile found, before Allegro loads it.
enum class DatafileCheck {
    Unreadable, // Allegro cannot open it, or not as a datafile under the password set
    Damaged,    // Allegro's loader would read past its data or be misled by it
    Whole,      // safe to load; whether its objects follow the asset table is checked after
};

// The most memory a datafile may take once loaded; its file, its stream and each of its objects
// unpacked may hold no more either.
extern const size_t maxDatafileBytes;

// Walks the datafile at path under the password set by packfile_password: its header, an object
// count of at least minimumObjects and within reason, every object's data complete in the file,
// every object of a kind that Allegro loads safely (also inside nested datafiles), the headers of
// bitmaps, samples, fonts and palettes consistent with their data's size, every font with
// glyphs of one kind, and every field within what Allegro's loader and drawing handle (the bounds
// are stated in the check).
DatafileCheck checkDatafile(const char* path, int minimumObjects);
