/*
 * Builds Allegro datafile streams in memory, byte by byte, and edits them in place. One helper per
 * object kind makes that kind's payload. objectBytes wraps a payload in its property records and a
 * type and size header, packing it first through lzssPacked when asked; lzssPacked's PACKFILE
 * writes into a byte vector instead of a file. datafileStream puts the magic and an object count
 * before the objects. objectOffset, appendObjects and replaceObject find their way by reading the
 * big-endian size fields, so they need that layout, with the count at offset 4. writeDatafile
 * saves a finished stream through Allegro's packfile layer.
 */
#include "datafile_fixture.h"

#include "media.h"

#include <allegro.h>

#include <algorithm>

namespace datafile_fixture {

namespace {

// Writes the low size bytes of value, most significant first: size 2 with 0x1234 pushes 0x12, then
// 0x34. Higher bytes are dropped, so a negative value cast to uint32_t keeps its two's complement
// low part, as -32 becomes 0xFFE0.
void put(Bytes& bytes, uint32_t value, int size) {
    for (int shift = 8 * (size - 1); shift >= 0; shift -= 8) {
        bytes.push_back(static_cast<uint8_t>(value >> shift));
    }
}

// After the datafile's magic; the objects follow the count.
constexpr size_t countOffset = 4;
// A property's "prop", kind and size, or an object's type and its two sizes.
constexpr size_t headerBytes = 12;

// Allegro's LZSS packer writes only to a packfile: one that appends to bytes.
int sinkClose(void*) {
    // Closing does nothing and reports success, since the bytes stay in the caller's vector.
    return 0;
}
// Reading, unreading and seeking are all refused; the sink only takes the packer's output.
int sinkGetc(void*) {
    return EOF;
}
int sinkUngetc(int, void*) {
    return EOF;
}
long sinkFread(void*, long, void*) {
    return 0;
}
// Appends the byte and returns it, as a successful putc does.
int sinkPutc(int c, void* userdata) {
    static_cast<Bytes*>(userdata)->push_back(static_cast<uint8_t>(c));
    return c;
}
// Appends all n bytes and reports every one of them as written.
long sinkFwrite(const void* p, long n, void* userdata) {
    const auto* from = static_cast<const uint8_t*>(p);
    static_cast<Bytes*>(userdata)->insert(static_cast<Bytes*>(userdata)->end(), from, from + n);
    return n;
}
int sinkFseek(void*, int) {
    return -1;
}
// End of file and error are never reported, so a write through the sink never looks failed.
int sinkFeof(void*) {
    return 0;
}
int sinkFerror(void*) {
    return 0;
}
// Entries follow PACKFILE_VTABLE's field order: close, getc, ungetc, fread, putc, fwrite, fseek,
// feof, ferror.
const PACKFILE_VTABLE sinkVtable = {sinkClose,  sinkGetc,  sinkUngetc, sinkFread, sinkPutc,
                                    sinkFwrite, sinkFseek, sinkFeof,   sinkFerror};

} // namespace

// Everything lzss_write emits goes through the vtable into bytes. The last argument of 1 marks
// this as the final block, so the packer flushes all it holds. If the packfile or the packer state
// cannot be made, the result is empty.
Bytes lzssPacked(Bytes data) {
    Bytes bytes;
    PACKFILE* file = pack_fopen_vtable(&sinkVtable, &bytes);
    LZSS_PACK_DATA* state = create_lzss_pack_data();
    if (file && state) {
        lzss_write(file, state, static_cast<int>(data.size()), data.data(), 1);
    }
    if (state) {
        free_lzss_pack_data(state);
    }
    if (file) {
        pack_fclose(file);
    }
    return bytes;
}

namespace {

// As the datafile format gives them: 15 and 16 bits as 5.6.5, 24 and 32 as 8.8.8, -32 as RGBA.
int storedPixelBytes(int depth) {
    // 8 gives 1 byte. Other depths from 1 to 16 give 2, and other positive depths give 3. Zero and
    // negatives such as -32 give 4.
    return depth == 8 ? 1 : depth <= 16 && depth > 0 ? 2 : depth > 0 ? 3 : 4;
}

} // namespace

// Three 16-bit fields (depth, width, height), then zero pixel bytes. For example, (8, 64, 16)
// gives 6 + 1024 bytes.
Bytes bitmapData(int depth, int width, int height) {
    Bytes bytes;
    put(bytes, static_cast<uint32_t>(depth), 2);
    put(bytes, static_cast<uint32_t>(width), 2);
    put(bytes, static_cast<uint32_t>(height), 2);
    bytes.resize(bytes.size() + static_cast<size_t>(storedPixelBytes(depth)) *
                                    static_cast<size_t>(width) * static_cast<size_t>(height));
    return bytes;
}

// Holds bits, a rate of 11025 and the 32-bit length, then the frames filled with byte 128. A mono
// frame takes bits / 8 bytes. Negative bits (stereo) take -bits / 4, so -16 gives 4 bytes per
// frame.
Bytes sampleData(int bits, int length) {
    Bytes bytes;
    put(bytes, static_cast<uint32_t>(bits), 2);
    put(bytes, 11025, 2);
    put(bytes, static_cast<uint32_t>(length), 4);
    int frameBytes = bits < 0 ? -bits / 4 : bits / 8;
    bytes.resize(bytes.size() + static_cast<size_t>(length) * static_cast<size_t>(frameBytes), 128);
    return bytes;
}

// The leading 0 and the range count are 16-bit fields. Each range holds a mono flag byte, 32-bit
// first and last, then for each glyph its width, height and rows. Mono rows round up to whole
// bytes: width 9 gives 2. The 64-bit loop counter lets last be INT32_MAX without overflow. For
// example, ' '..'~' at 8 x 8 mono is 95 glyphs of 4 + 8 bytes each.
Bytes fontData(const std::vector<GlyphRange>& ranges) {
    Bytes bytes;
    put(bytes, 0, 2);
    put(bytes, static_cast<uint32_t>(ranges.size()), 2);
    for (const GlyphRange& range : ranges) {
        put(bytes, range.mono ? 1 : 0, 1);
        put(bytes, static_cast<uint32_t>(range.first), 4);
        put(bytes, static_cast<uint32_t>(range.last), 4);
        size_t rowBytes = static_cast<size_t>(range.mono ? (range.width + 7) / 8 : range.width);
        for (int64_t c = range.first; c <= range.last; ++c) {
            put(bytes, static_cast<uint32_t>(range.width), 2);
            put(bytes, static_cast<uint32_t>(range.height), 2);
            bytes.resize(bytes.size() + rowBytes * static_cast<size_t>(range.height), 0x5A);
        }
    }
    return bytes;
}

// Format -1 gives each glyph a 2 x 2 size and 4 pixel bytes. Formats 8 and 16 give it format
// bytes, one byte per 8-pixel row.
Bytes oldFontData(int format, int glyphs) {
    Bytes bytes;
    put(bytes, static_cast<uint32_t>(format), 2);
    for (int c = 0; c < glyphs; ++c) {
        if (format == -1) {
            put(bytes, 2, 2);
            put(bytes, 2, 2);
        }
        bytes.resize(bytes.size() + static_cast<size_t>(format == -1 ? 4 : format), 0x5A);
    }
    return bytes;
}

// PAL_SIZE entries of four bytes: the grey level colour % 64 in three channels, then 0. Levels
// stay within 0..63, so colour 70 gives 6.
Bytes paletteData() {
    Bytes bytes;
    for (int colour = 0; colour < PAL_SIZE; ++colour) {
        uint8_t level = static_cast<uint8_t>(colour % 64);
        bytes.insert(bytes.end(), {level, level, level, 0});
    }
    return bytes;
}

// The size field comes from the unpacked data, so 10 bytes packed to 7 store 7, then -10
// (0xFFFFFFF6).
Bytes objectBytes(const Object& object) {
    Bytes bytes;
    for (const Property& property : object.properties) {
        put(bytes, static_cast<uint32_t>(DAT_PROPERTY), 4);
        put(bytes, static_cast<uint32_t>(property.id), 4);
        put(bytes, static_cast<uint32_t>(property.text.size()), 4);
        bytes.insert(bytes.end(), property.text.begin(), property.text.end());
    }
    put(bytes, static_cast<uint32_t>(object.type), 4);
    Bytes stored = object.packed ? lzssPacked(object.data) : object.data;
    auto size = static_cast<int32_t>(object.data.size());
    put(bytes, static_cast<uint32_t>(stored.size()), 4);
    put(bytes, static_cast<uint32_t>(object.packed ? -size : size), 4);
    bytes.insert(bytes.end(), stored.begin(), stored.end());
    return bytes;
}

// The same count-then-objects layout that datafileStream places after the magic.
Bytes nestedData(const std::vector<Object>& objects) {
    Bytes bytes;
    put(bytes, static_cast<uint32_t>(objects.size()), 4);
    for (const Object& object : objects) {
        Bytes one = objectBytes(object);
        bytes.insert(bytes.end(), one.begin(), one.end());
    }
    return bytes;
}

// Objects appear in index order: one 64 x 16 bitmap, then a 2 x 2 bitmap for each index from
// ASSET_PLAYER up to but not including SFX_DEATH. After those come a sample for each index from
// SFX_DEATH through SFX_TRAPPED, the font and the palette.
std::vector<Object> gameObjects() {
    std::vector<Object> objects;
    objects.push_back({DAT_BITMAP, bitmapData(8, 64, 16)});
    for (int i = ASSET_PLAYER; i < SFX_DEATH; ++i) {
        objects.push_back({DAT_BITMAP, bitmapData(8, 2, 2)});
    }
    for (int i = SFX_DEATH; i <= SFX_TRAPPED; ++i) {
        objects.push_back({DAT_SAMPLE, sampleData(8, 4)});
    }
    objects.push_back({DAT_FONT, fontData({{true, ' ', '~', 8, 8}})});
    objects.push_back({DAT_PALETTE, paletteData()});
    return objects;
}

// The magic takes bytes 0..3, so nestedData's count lands at countOffset.
Bytes datafileStream(const std::vector<Object>& objects) {
    Bytes bytes;
    put(bytes, static_cast<uint32_t>(DAT_MAGIC), 4);
    Bytes rest = nestedData(objects);
    bytes.insert(bytes.end(), rest.begin(), rest.end());
    return bytes;
}

// Big-endian read. stream.at throws std::out_of_range when the field runs past the end.
uint32_t big32(const Bytes& stream, size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) {
        value = value << 8 | stream.at(at + i);
    }
    return value;
}

// Starts after the magic and the count. Before each object it skips property records: 12 header
// bytes plus the text length at +8. The object itself is then skipped as 12 plus its stored size
// at +4. An index past the last object makes big32 throw. For example, a stream with no properties
// has object 0 at 8.
size_t objectOffset(const Bytes& stream, size_t index) {
    size_t at = countOffset + 4;
    for (size_t i = 0;; ++i) {
        while (big32(stream, at) == static_cast<uint32_t>(DAT_PROPERTY)) {
            at += headerBytes + big32(stream, at + 8);
        }
        if (i == index) {
            return at;
        }
        at += headerBytes + big32(stream, at + 4);
    }
}

// The count is read, raised and written back over bytes 4..7 before the objects are appended. New
// objects go at the very end, so the stream must end with its last top-level object.
void appendObjects(Bytes& stream, const std::vector<Object>& objects) {
    Bytes count;
    put(count, big32(stream, countOffset) + static_cast<uint32_t>(objects.size()), 4);
    std::copy(count.begin(), count.end(), stream.begin() + static_cast<long>(countOffset));
    for (const Object& object : objects) {
        Bytes one = objectBytes(object);
        stream.insert(stream.end(), one.begin(), one.end());
    }
}

// The erase covers the old type header and stored data only; its properties before at stay. erase
// returns the position after the removed bytes, where the insert puts the new object, including
// any properties of its own.
void replaceObject(Bytes& stream, size_t index, const Object& object) {
    size_t at = objectOffset(stream, index);
    Bytes replacement = objectBytes(object);
    auto start = stream.begin() + static_cast<long>(at);
    start = stream.erase(start, start + static_cast<long>(headerBytes + big32(stream, at + 4)));
    stream.insert(start, replacement.begin(), replacement.end());
}

// F_WRITE_NOPACK writes the bytes as given.
bool writeDatafile(const std::string& path, const Bytes& stream) {
    PACKFILE* file = pack_fopen(path.c_str(), F_WRITE_NOPACK);
    if (!file) {
        return false;
    }
    long size = static_cast<long>(stream.size());
    bool written = pack_fwrite(stream.data(), size, file) == size;
    // The file is closed even after a short write. The result is false if the write was short or
    // the close fails.
    return pack_fclose(file) == 0 && written;
}

} // namespace datafile_fixture
