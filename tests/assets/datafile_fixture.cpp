#include "datafile_fixture.h"

#include "media.h"

#include <allegro.h>

#include <algorithm>

namespace datafile_fixture {

namespace {

void put(Bytes& bytes, uint32_t value, int size) {
    for (int shift = 8 * (size - 1); shift >= 0; shift -= 8) {
        bytes.push_back(static_cast<uint8_t>(value >> shift));
    }
}

// After the datafile's magic; the objects follow the count.
constexpr size_t countOffset = 4;
// A property's "prop", kind and size, or an object's type and its two sizes.
constexpr size_t headerBytes = 12;

void putObject(Bytes& bytes, const Object& object) {
    for (const Property& property : object.properties) {
        put(bytes, static_cast<uint32_t>(DAT_PROPERTY), 4);
        put(bytes, static_cast<uint32_t>(property.id), 4);
        put(bytes, static_cast<uint32_t>(property.text.size()), 4);
        bytes.insert(bytes.end(), property.text.begin(), property.text.end());
    }
    put(bytes, static_cast<uint32_t>(object.type), 4);
    put(bytes, static_cast<uint32_t>(object.data.size()), 4);
    put(bytes, static_cast<uint32_t>(object.data.size()), 4);
    bytes.insert(bytes.end(), object.data.begin(), object.data.end());
}

// As the datafile format gives them: 15 and 16 bits as 5.6.5, 24 and 32 as 8.8.8, -32 as RGBA.
int storedPixelBytes(int depth) {
    return depth == 8 ? 1 : depth <= 16 && depth > 0 ? 2 : depth > 0 ? 3 : 4;
}

} // namespace

Bytes bitmapData(int depth, int width, int height) {
    Bytes bytes;
    put(bytes, static_cast<uint32_t>(depth), 2);
    put(bytes, static_cast<uint32_t>(width), 2);
    put(bytes, static_cast<uint32_t>(height), 2);
    bytes.resize(bytes.size() + static_cast<size_t>(storedPixelBytes(depth)) *
                                    static_cast<size_t>(width) * static_cast<size_t>(height));
    return bytes;
}

Bytes sampleData(int bits, int length) {
    Bytes bytes;
    put(bytes, static_cast<uint32_t>(bits), 2);
    put(bytes, 11025, 2);
    put(bytes, static_cast<uint32_t>(length), 4);
    int frameBytes = bits < 0 ? -bits / 4 : bits / 8;
    bytes.resize(bytes.size() + static_cast<size_t>(length) * static_cast<size_t>(frameBytes), 128);
    return bytes;
}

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

Bytes oldFontData(int format) {
    Bytes bytes;
    put(bytes, static_cast<uint32_t>(format), 2);
    for (int c = 0; c < 95; ++c) {
        if (format == -1) {
            put(bytes, 2, 2);
            put(bytes, 2, 2);
        }
        bytes.resize(bytes.size() + static_cast<size_t>(format == -1 ? 4 : format), 0x5A);
    }
    return bytes;
}

Bytes paletteData() {
    Bytes bytes;
    for (int colour = 0; colour < PAL_SIZE; ++colour) {
        uint8_t level = static_cast<uint8_t>(colour % 64);
        bytes.insert(bytes.end(), {level, level, level, 0});
    }
    return bytes;
}

Bytes nestedData(const std::vector<Object>& objects) {
    Bytes bytes;
    put(bytes, static_cast<uint32_t>(objects.size()), 4);
    for (const Object& object : objects) {
        putObject(bytes, object);
    }
    return bytes;
}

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

Bytes datafileStream(const std::vector<Object>& objects) {
    Bytes bytes;
    put(bytes, static_cast<uint32_t>(DAT_MAGIC), 4);
    Bytes rest = nestedData(objects);
    bytes.insert(bytes.end(), rest.begin(), rest.end());
    return bytes;
}

uint32_t big32(const Bytes& stream, size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) {
        value = value << 8 | stream.at(at + i);
    }
    return value;
}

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

void appendObjects(Bytes& stream, const std::vector<Object>& objects) {
    Bytes count;
    put(count, big32(stream, countOffset) + static_cast<uint32_t>(objects.size()), 4);
    std::copy(count.begin(), count.end(), stream.begin() + static_cast<long>(countOffset));
    for (const Object& object : objects) {
        putObject(stream, object);
    }
}

void replaceObject(Bytes& stream, size_t index, const Object& object) {
    size_t at = objectOffset(stream, index);
    Bytes replacement;
    putObject(replacement, object);
    auto start = stream.begin() + static_cast<long>(at);
    start = stream.erase(start, start + static_cast<long>(headerBytes + big32(stream, at + 4)));
    stream.insert(start, replacement.begin(), replacement.end());
}

bool writeDatafile(const std::string& path, const Bytes& stream) {
    PACKFILE* file = pack_fopen(path.c_str(), F_WRITE_NOPACK);
    if (!file) {
        return false;
    }
    long size = static_cast<long>(stream.size());
    bool written = pack_fwrite(stream.data(), size, file) == size;
    return pack_fclose(file) == 0 && written;
}

} // namespace datafile_fixture
