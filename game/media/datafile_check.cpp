#include "datafile_check.h"

#include "datafile_bytes.h"

#include <allegro.h>

#include <cstddef>
#include <cstdint>

namespace {

// Far more than any datafile of the game holds; keeps the loader's table of objects small.
constexpr int32_t maxObjects = 4096;
// Datafiles inside datafiles, as deep as any sensible file goes.
constexpr int maxNesting = 8;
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

bool objectsAreWhole(FieldReader& in, int minimumObjects, int nesting);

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

bool bitmapFits(FieldReader& data) {
    int32_t depth;
    uint32_t width, height;
    if (!data.s16(depth) || !data.u16(width) || !data.u16(height)) {
        return false;
    }
    uint64_t pixelBytes = storedPixelBytes(depth);
    return pixelBytes != 0 && pixelBytes * width * height == data.left();
}

bool sampleFits(FieldReader& data) {
    int32_t bits;
    uint32_t frequency;
    int32_t length;
    if (!data.s16(bits) || !data.u16(frequency) || !data.s32(length)) {
        return false;
    }
    uint64_t channels = bits < 0 ? 2 : 1;
    uint64_t depth = bits < 0 ? -bits : bits;
    return (depth == 8 || depth == 16) && length >= 0 &&
           static_cast<uint64_t>(length) * channels * (depth / 8) == data.left();
}

bool glyphFits(FieldReader& data, bool mono) {
    uint32_t width, height;
    if (!data.u16(width) || !data.u16(height)) {
        return false;
    }
    uint64_t rowBytes = mono ? (width + 7) / 8 : width;
    return data.skip(rowBytes * height);
}

bool glyphRangeFits(FieldReader& data, uint32_t& mono) {
    int32_t first, last;
    if (!data.u8(mono) || !data.s32(first) || !data.s32(last) || mono > 1 || first < 0 ||
        last < first) {
        return false;
    }
    for (int64_t c = first; c <= last; ++c) {
        if (!glyphFits(data, mono == 1)) {
            return false;
        }
    }
    return true;
}

// The font formats before ranges were introduced: 95 glyphs from the space on.
bool oldFontFits(FieldReader& data, int32_t format) {
    constexpr int glyphs = 95;
    if (format == 8 || format == 16) {
        return data.left() == static_cast<size_t>(glyphs * format);
    }
    for (int c = 0; c < glyphs; ++c) {
        if (!glyphFits(data, false)) {
            return false;
        }
    }
    return data.left() == 0;
}

bool fontFits(FieldReader& data) {
    int32_t format;
    if (!data.s16(format)) {
        return false;
    }
    if (format != 0) {
        return (format == 8 || format == 16 || format == -1) && oldFontFits(data, format);
    }
    // Allegro takes the kind of glyph of the whole font from its first range, and draws with
    // no range at all through a null pointer.
    uint32_t ranges, mono = 0;
    if (!data.u16(ranges) || ranges == 0) {
        return false;
    }
    for (uint32_t r = 0; r < ranges; ++r) {
        uint32_t rangeMono;
        if (!glyphRangeFits(data, rangeMono) || (r > 0 && rangeMono != mono)) {
            return false;
        }
        mono = rangeMono;
    }
    return data.left() == 0;
}

// Whether the object's data holds what its type says it holds. Only the kinds the game's table
// needs, datafiles inside datafiles and the kinds Allegro keeps as plain bytes are taken: the
// loaders of the other kinds trust their sizes, and the end mark as a type calls no loader at all.
bool dataFitsType(int32_t type, FieldReader& data, int nesting) {
    switch (type) {
    case DAT_BITMAP:
        return bitmapFits(data);
    case DAT_SAMPLE:
        return sampleFits(data);
    case DAT_FONT:
        return fontFits(data);
    case DAT_PALETTE:
        return data.left() == PAL_SIZE * 4; // red, green, blue and a pad byte a colour
    case DAT_FILE:
        return nesting < maxNesting && objectsAreWhole(data, 0, nesting + 1) && data.left() == 0;
    case DAT_DATA:
    case grabberInfo:
        return true;
    default:
        return false;
    }
}

// An object's data: stored as it is (both sizes the same) or packed on its own (the packed
// size, then the unpacked size negated).
bool objectIsWhole(FieldReader& in, int32_t type, int nesting) {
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
    if (size == INT32_MIN || !unpackObject(stored, static_cast<size_t>(storedSize),
                                           static_cast<size_t>(-size), unpacked)) {
        return false;
    }
    FieldReader data(unpacked.data(), unpacked.size());
    return dataFitsType(type, data, nesting);
}

// An object's properties, each a tag, an ID and a text that must all be in the file; then the
// object's type.
bool skipProperties(FieldReader& in, int32_t& type) {
    while (in.s32(type)) {
        if (type != DAT_PROPERTY) {
            return true;
        }
        int32_t id, length;
        if (!in.s32(id) || !in.s32(length) || length < 0 || !in.skip(length)) {
            return false;
        }
    }
    return false;
}

bool objectsAreWhole(FieldReader& in, int minimumObjects, int nesting) {
    int32_t count;
    if (!in.s32(count) || count < minimumObjects || count > maxObjects) {
        return false;
    }
    for (int32_t i = 0; i < count; ++i) {
        int32_t type;
        if (!skipProperties(in, type) || !objectIsWhole(in, type, nesting)) {
            return false;
        }
    }
    return true;
}

} // namespace

DatafileCheck checkDatafile(const char* path, int minimumObjects) {
    DatafileBytes stream;
    if (!readDatafileStream(path, stream)) {
        return DatafileCheck::Unreadable;
    }
    FieldReader in(stream.data(), stream.size());
    int32_t magic;
    if (!in.s32(magic) || magic != DAT_MAGIC) {
        return DatafileCheck::Unreadable;
    }
    return objectsAreWhole(in, minimumObjects, 0) ? DatafileCheck::Whole : DatafileCheck::Damaged;
}
