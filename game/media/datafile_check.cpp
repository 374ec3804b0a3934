#include "datafile_check.h"

#include "datafile_bytes.h"

#include <allegro.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

// The bounds of every field that Allegro 4.4's loader reads or the game's drawing uses, from
// what that code does with it. A datafile past any of them is refused as damaged.
//
// Memory: the objects of a datafile once loaded, counted as the allocations Allegro makes for
// them (bitmaps at 4 bytes a pixel, the most of the depths it converts to), may take at most
// 64 MiB; so may the file itself, its stream unpacked and any object unpacked on its own. The
// game's own objects take about 260 KiB so (a file of 176 KiB), a 250th of the bound. Every size
// Allegro computes from a field in an int (a bitmap's width x height x bytes a pixel, a sample's
// frames x channels x bytes, a glyph's rows x bytes a row, a property's length + 1, a table of
// objects) is one of these allocations, so none comes near overflowing; and loading 64 MiB
// takes well under a second.
const size_t maxDatafileBytes = size_t{64} << 20;

namespace {

// Each allocation costs its bookkeeping too, so a file of many tiny ones is counted fairly.
constexpr uint64_t allocationOverhead = 16;
// Objects in one datafile: far more than any datafile of the game holds.
constexpr int32_t maxObjects = 4096;
// Datafiles inside datafiles: objects at most this many datafiles deep; Allegro's loader
// recurses once a level.
constexpr int maxNesting = 8;
// Properties of one object, and the bytes of their texts together: Allegro adds each property
// to the object's list by walking the list from its start, so n properties take n^2 / 2 steps.
// The grabber writes a handful (a name, the original file, a date), none longer than a path.
constexpr int maxProperties = 256;
constexpr uint64_t maxPropertyBytes = 65536;
// Ranges of a font: Allegro appends each range by walking the list of those before it, and
// looks up every character it draws by walking the list too: n ranges cost n^2 / 2 steps to
// load and up to n a character drawn. The game's texts are one byte a character, so 255
// characters in as many ranges at the most serve it.
constexpr uint32_t maxRanges = 256;
// Glyphs of a font: every character of Unicode's Basic Multilingual Plane. Allegro computes a
// range's end as its last character + 1, in an int.
constexpr uint64_t maxGlyphs = 65536;
// A mono glyph's width and height: Allegro keeps them in a short, and its drawing of a glyph
// ends each row when it has drawn width pixels, so a glyph of rows and no width (or a width it
// reads as negative) never ends. A colour glyph is an 8-bit bitmap, with the bitmaps' bounds.
constexpr uint32_t maxGlyphSide = 32767;
// The object that Allegro's grabber keeps its own settings in, unless told to strip it.
constexpr int32_t grabberInfo = DAT_ID('i', 'n', 'f', 'o');

// Big-endian fields of a datafile in memory; every read checks that the bytes are there.
class FieldReader {
public:
    FieldReader(const uint8_t* data, size_t size) : data(data), size(size) {}

    bool u8(uint32_t& value) { return unsignedField(1, value); }
    bool u16(uint32_t& value) { return unsignedField(2, value); }
    bool s16(int32_t& value) {
        uint32_t raw;
        if (!u16(raw)) {
            return false;
        }
        value = static_cast<int16_t>(raw);
        return true;
    }
    bool s32(int32_t& value) {
        uint32_t raw;
        if (!unsignedField(4, raw)) {
            return false;
        }
        value = static_cast<int32_t>(raw);
        return true;
    }

    // Takes n bytes, which must be there, and gives where they start.
    bool take(uint64_t n, const uint8_t*& start) {
        if (n > left()) {
            return false;
        }
        start = data + at;
        at += static_cast<size_t>(n);
        return true;
    }
    bool skip(uint64_t n) {
        const uint8_t* ignored;
        return take(n, ignored);
    }

    size_t left() const { return size - at; }

private:
    bool unsignedField(size_t bytes, uint32_t& value) {
        if (bytes > left()) {
            return false;
        }
        value = 0;
        for (size_t i = 0; i < bytes; ++i) {
            value = value << 8 | data[at++];
        }
        return true;
    }

    const uint8_t* data;
    size_t size;
    size_t at = 0;
};

// Bytes a pixel of a bitmap of the stored colour depth takes in the file.
uint64_t storedPixelBytes(int32_t depth) {
    switch (depth) {
    case 8:
        return 1;
    case 15:
    case 16:
        return 2;
    case 24:
    case 32:
        return 3;
    case -32:
        return 4;
    default:
        return 0;
    }
}

// A range of glyphs as Allegro keeps it: its first and end character, its glyphs, the next.
constexpr uint64_t rangeRecordBytes = 2 * sizeof(int) + 2 * sizeof(void*);
// The glyphs of the font formats before ranges were introduced, from the space on: Allegro reads
// this many of a fixed font whatever its data holds, and of a proportional one until its data
// ends. A packed object's data may seem not to end where its size says (when its last byte
// comes out of a repeat, the unpacker is left mid-repeat), and the read goes on into the objects
// after it; so a proportional font must hold them all too.
constexpr int oldFontGlyphs = 224;

// A walk through a datafile's structure that also counts the memory Allegro's loader will
// allocate for what it finds.
class DatafileWalk {
public:
    bool objectsAreWhole(FieldReader& in, int minimumObjects, int nesting);

private:
    bool objectIsWhole(FieldReader& in, int32_t type, int nesting);
    bool propertiesFit(FieldReader& in, int32_t& type);
    bool dataFitsType(int32_t type, FieldReader& data, int nesting);
    bool bitmapFits(FieldReader& data);
    bool sampleFits(FieldReader& data);
    bool fontFits(FieldReader& data);
    bool oldFontFits(FieldReader& data, int32_t format);
    bool glyphRangeFits(FieldReader& data, uint32_t& mono, uint64_t& glyphs);
    bool glyphFits(FieldReader& data, bool mono);
    bool bitmapAllocates(uint64_t width, uint64_t height, uint64_t pixelBytes);

    // Counts one allocation; false once the total is past the bound.
    bool allocates(uint64_t bytes) {
        loaded += bytes + allocationOverhead;
        return loaded <= maxDatafileBytes;
    }

    uint64_t loaded = 0;
};

// The bitmap's header with its row pointers (at least two), then its pixels.
bool DatafileWalk::bitmapAllocates(uint64_t width, uint64_t height, uint64_t pixelBytes) {
    return allocates(sizeof(BITMAP) + sizeof(char*) * std::max<uint64_t>(2, height)) &&
           allocates(width * height * pixelBytes + 1);
}

// Allegro converts a bitmap to the colour depth set, 4 bytes a pixel at the most.
bool DatafileWalk::bitmapFits(FieldReader& data) {
    int32_t depth;
    uint32_t width, height;
    if (!data.s16(depth) || !data.u16(width) || !data.u16(height)) {
        return false;
    }
    uint64_t pixelBytes = storedPixelBytes(depth);
    return pixelBytes != 0 && pixelBytes * width * height == data.left() &&
           bitmapAllocates(width, height, 4);
}

bool DatafileWalk::sampleFits(FieldReader& data) {
    int32_t bits;
    uint32_t frequency;
    int32_t length;
    if (!data.s16(bits) || !data.u16(frequency) || !data.s32(length)) {
        return false;
    }
    uint64_t channels = bits < 0 ? 2 : 1;
    uint64_t depth = bits < 0 ? -bits : bits;
    uint64_t bytes = static_cast<uint64_t>(length) * channels * (depth / 8);
    return (depth == 8 || depth == 16) && length >= 0 && bytes == data.left() &&
           allocates(sizeof(SAMPLE)) && allocates(bytes);
}

// A mono glyph: its sizes, then its rows of a bit a pixel; a colour glyph is an 8-bit bitmap.
bool DatafileWalk::glyphFits(FieldReader& data, bool mono) {
    uint32_t width, height;
    if (!data.u16(width) || !data.u16(height)) {
        return false;
    }
    if (!mono) {
        return data.skip(uint64_t{width} * height) && bitmapAllocates(width, height, 1);
    }
    uint64_t bytes = uint64_t{(width + 7) / 8} * height;
    return width <= maxGlyphSide && height <= maxGlyphSide && (width > 0 || height == 0) &&
           data.skip(bytes) && allocates(sizeof(FONT_GLYPH) + bytes);
}

bool DatafileWalk::glyphRangeFits(FieldReader& data, uint32_t& mono, uint64_t& glyphs) {
    int32_t first, last;
    if (!data.u8(mono) || !data.s32(first) || !data.s32(last) || mono > 1 || first < 0 ||
        last < first || last == INT32_MAX) {
        return false;
    }
    uint64_t count = static_cast<uint64_t>(last - first) + 1;
    glyphs += count;
    if (glyphs > maxGlyphs || !allocates(rangeRecordBytes) || !allocates(count * sizeof(void*))) {
        return false;
    }
    for (uint64_t c = 0; c < count; ++c) {
        if (!glyphFits(data, mono == 1)) {
            return false;
        }
    }
    return true;
}

// Formats 8 and 16: mono glyphs 8 pixels wide of that height; -1: colour glyphs.
bool DatafileWalk::oldFontFits(FieldReader& data, int32_t format) {
    if (!allocates(rangeRecordBytes) || !allocates(oldFontGlyphs * sizeof(void*))) {
        return false;
    }
    if (format == 8 || format == 16) {
        for (int c = 0; c < oldFontGlyphs; ++c) {
            if (!allocates(sizeof(FONT_GLYPH) + static_cast<uint64_t>(format))) {
                return false;
            }
        }
        return data.left() == static_cast<size_t>(oldFontGlyphs * format);
    }
    for (int c = 0; c < oldFontGlyphs; ++c) {
        if (!glyphFits(data, false)) {
            return false;
        }
    }
    return data.left() == 0;
}

bool DatafileWalk::fontFits(FieldReader& data) {
    int32_t format;
    if (!data.s16(format) || !allocates(sizeof(FONT))) {
        return false;
    }
    if (format != 0) {
        return (format == 8 || format == 16 || format == -1) && oldFontFits(data, format);
    }
    // Allegro takes the kind of glyph of the whole font from its first range, and draws with
    // no range at all through a null pointer.
    uint32_t ranges, mono = 0;
    uint64_t glyphs = 0;
    if (!data.u16(ranges) || ranges == 0 || ranges > maxRanges) {
        return false;
    }
    for (uint32_t r = 0; r < ranges; ++r) {
        uint32_t rangeMono;
        if (!glyphRangeFits(data, rangeMono, glyphs) || (r > 0 && rangeMono != mono)) {
            return false;
        }
        mono = rangeMono;
    }
    return data.left() == 0;
}

// Whether the object's data holds what its type says it holds. Only the kinds the game's table
// needs, datafiles inside datafiles and the kinds Allegro keeps as plain bytes are taken: the
// loaders of the other kinds trust their sizes, and the end mark as a type calls no loader at all.
bool DatafileWalk::dataFitsType(int32_t type, FieldReader& data, int nesting) {
    switch (type) {
    case DAT_BITMAP:
        return bitmapFits(data);
    case DAT_SAMPLE:
        return sampleFits(data);
    case DAT_FONT:
        return fontFits(data);
    case DAT_PALETTE:
        // red, green, blue and a pad byte a colour
        return data.left() == PAL_SIZE * 4 && allocates(sizeof(PALETTE));
    case DAT_FILE:
        return nesting < maxNesting && objectsAreWhole(data, 0, nesting + 1) && data.left() == 0;
    case DAT_DATA:
    case grabberInfo:
        return allocates(data.left());
    default:
        return false;
    }
}

// An object's data: stored as it is (both sizes the same) or packed on its own (the packed
// size, then the unpacked size negated). Unpacked, it takes at least its size in memory.
bool DatafileWalk::objectIsWhole(FieldReader& in, int32_t type, int nesting) {
    int32_t storedSize, size;
    const uint8_t* stored;
    if (!in.s32(storedSize) || !in.s32(size) || storedSize < 0 || !in.take(storedSize, stored)) {
        return false;
    }
    if (size >= 0) {
        FieldReader data(stored, static_cast<size_t>(storedSize));
        return size == storedSize && dataFitsType(type, data, nesting);
    }
    DatafileBytes unpacked;
    if (size == INT32_MIN || static_cast<uint64_t>(-int64_t{size}) > maxDatafileBytes - loaded ||
        !unpackObject(stored, static_cast<size_t>(storedSize), static_cast<size_t>(-size),
                      unpacked)) {
        return false;
    }
    FieldReader data(unpacked.data(), unpacked.size());
    return dataFitsType(type, data, nesting);
}

// An object's properties, each a tag, an ID and a text that must all be in the file; then the
// object's type. Allegro keeps each text with an end byte, in a list that ends with a mark.
bool DatafileWalk::propertiesFit(FieldReader& in, int32_t& type) {
    int properties = 0;
    uint64_t textBytes = 0;
    while (in.s32(type)) {
        if (type != DAT_PROPERTY) {
            return properties == 0 ||
                   allocates((properties + 1) * uint64_t{sizeof(DATAFILE_PROPERTY)});
        }
        int32_t id, length;
        if (!in.s32(id) || !in.s32(length) || length < 0 || !in.skip(length) ||
            ++properties > maxProperties || (textBytes += length) > maxPropertyBytes ||
            !allocates(uint64_t(length) + 1)) {
            return false;
        }
    }
    return false;
}

bool DatafileWalk::objectsAreWhole(FieldReader& in, int minimumObjects, int nesting) {
    int32_t count;
    if (!in.s32(count) || count < minimumObjects || count > maxObjects ||
        !allocates((count + uint64_t{1}) * sizeof(DATAFILE))) {
        return false;
    }
    for (int32_t i = 0; i < count; ++i) {
        int32_t type;
        if (!propertiesFit(in, type) || !objectIsWhole(in, type, nesting)) {
            return false;
        }
    }
    return true;
}

} // namespace

DatafileCheck checkDatafile(const char* path, int minimumObjects) {
    DatafileBytes stream;
    if (!readDatafileStream(path, maxDatafileBytes, stream)) {
        return DatafileCheck::Unreadable;
    }
    if (stream.size() > maxDatafileBytes) {
        return DatafileCheck::Damaged;
    }
    FieldReader in(stream.data(), stream.size());
    int32_t magic;
    if (!in.s32(magic) || magic != DAT_MAGIC) {
        return DatafileCheck::Unreadable;
    }
    DatafileWalk walk;
    return walk.objectsAreWhole(in, minimumObjects, 0) ? DatafileCheck::Whole
                                                       : DatafileCheck::Damaged;
}
