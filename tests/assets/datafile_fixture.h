#pragma once

// Small Allegro datafiles made byte by byte, for the objects that no tool of ours writes: kinds
// the game has no use for, fonts of odd shapes, datafiles inside datafiles; and such objects put
// into a built datafile.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace datafile_fixture {

using Bytes = std::vector<uint8_t>;

// A property of an object: its ID and its text.
struct Property {
    int32_t id;
    std::string text;
};

struct Object {
    int32_t type;
    Bytes data;
    std::vector<Property> properties = {};
    // Stored packed on its own with Allegro's LZSS packer, as the dat tool's -c1 stores it.
    bool packed = false;
};

// The data of a bitmap of zero pixels at the stored depth (8, 15, 16, 24, 32 or -32).
Bytes bitmapData(int depth, int width, int height);
// The data of a silent sample of length frames, 8 or 16 bits, negative for stereo.
Bytes sampleData(int bits, int length);
// A run of glyphs first..last of one size, all mono (one bit a pixel) or all colour (a byte).
struct GlyphRange {
    bool mono;
    int32_t first;
    int32_t last;
    int width;
    int height;
};
// The data of a font in the format of ranges.
Bytes fontData(const std::vector<GlyphRange>& ranges);
// The data of a font of glyphs from the space on in a format before ranges: 8 or 16 for glyphs
// 8 pixels wide of that height, one bit a pixel; -1 for 2 x 2 glyphs of a byte a pixel. Allegro
// reads 224 of them.
Bytes oldFontData(int format, int glyphs = 224);
Bytes paletteData();
// The bytes packed with Allegro's LZSS packer, as a packed object or a packed file holds them.
Bytes lzssPacked(Bytes data);
// An object as a datafile holds it: its properties, its type, its stored size and its size
// (negated when packed), then its data.
Bytes objectBytes(const Object& object);
// The data of a datafile inside a datafile: its object count, then its objects.
Bytes nestedData(const std::vector<Object>& objects);

// The game's 18 objects, as small as the game's table allows: 8-bit pictures, samples of a few
// frames, a mono font of the printable characters and a palette.
std::vector<Object> gameObjects();

// The stream a datafile's loader reads: the datafile's magic, then nestedData of the objects.
Bytes datafileStream(const std::vector<Object>& objects);

// The 32-bit big-endian field at offset at of a stream.
uint32_t big32(const Bytes& stream, size_t at);

// Edits of a stream as datafileStream makes it or readDatafileStream reads it, so also of a
// built datafile, whose objects carry properties.
// Where its object at index starts (its type), after the properties that come before it.
size_t objectOffset(const Bytes& stream, size_t index);
// Adds the objects after its own and raises its object count to match.
void appendObjects(Bytes& stream, const std::vector<Object>& objects);
// Puts object in place of its object at index, keeping that one's properties.
void replaceObject(Bytes& stream, size_t index, const Object& object);

// Writes the stream as an unpacked datafile through Allegro's packfile, so under the password
// set by packfile_password. False when the file cannot be written whole.
bool writeDatafile(const std::string& path, const Bytes& stream);

} // namespace datafile_fixture
