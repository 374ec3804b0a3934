// The game's start on an "assets.dat" made by the datafile fixture from the fuzzer's input: the
// input is a stream of choices, not the file, so that every datafile tried is well formed enough
// to reach deep into the check, Allegro's loader and the game's drawing, while its fields
// (sizes, counts, depths, kinds of object, properties, nesting, packing) take the values at the
// edges of what the check and Allegro handle, and now and then one field lies. The game's 18
// objects come first, each of its own kind, so a file that loads is drawn and played as the
// game does. Nothing the check lets through may crash, hang, leak or touch memory it does not
// own.
#include "datafile_fixture.h"
#include "datafile_start.h"
#include "media.h"

#include <allegro.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using datafile_fixture::Bytes;
using datafile_fixture::GlyphRange;
using datafile_fixture::Object;

// Past the end of the input every choice is the first one, which keeps the game's object.
class Choices {
public:
    Choices(const uint8_t* data, size_t size) : data(data), size(size) {}

    uint32_t below(uint32_t n) {
        uint32_t value = next();
        if (n > 256) {
            value = value << 8 | next();
        }
        return n == 0 ? 0 : value % n;
    }
    bool oneIn(uint32_t n) { return below(n) == n - 1; }
    template <typename T, size_t N> T of(const T (&values)[N]) {
        return values[below(static_cast<uint32_t>(N))];
    }

private:
    uint32_t next() { return at < size ? data[at++] : 0; }

    const uint8_t* data;
    size_t size;
    size_t at = 0;
};

// Sides of bitmaps and glyphs, lengths and counts: mostly small ones, now and then one at the
// edges of the 8-, 15- and 16-bit fields and of the check's bounds.
const int kSmallSides[] = {1, 2, 8, 16, 0, 3, 7, 9, 15, 17, 31, 32, 33};
const int kEdgeSides[] = {255,  256,   257,   1023,  1024,  4095,  4096, 4097,
                          8192, 16384, 32767, 32768, 32769, 65534, 65535};
const int kDepths[] = {8, 15, 16, 24, 32, -32, 0, 4, 1, -8, 12};
const int kSampleBits[] = {8, 16, -8, -16, 12, 0, 1, -12};
const int32_t kCharacters[] = {' ',           0,        1,       'A',        255, 256,
                               0xDB,          0xFFFF,   0x10000, 0x7FFFFFF0, -1,  INT32_MIN,
                               INT32_MAX - 1, INT32_MAX};
const int32_t kOtherKinds[] = {DAT_DATA,
                               DAT_FILE,
                               DAT_ID('i', 'n', 'f', 'o'),
                               DAT_RLE_SPRITE,
                               DAT_C_SPRITE,
                               DAT_XC_SPRITE,
                               DAT_MIDI,
                               DAT_END,
                               DAT_PROPERTY,
                               DAT_ID('X', 'Y', 'Z', '!')};
const int32_t kLies[] = {0, 1, -1, 2, 0x7FFF, 0x8000, 0xFFFF, 0x10000, INT32_MAX, INT32_MIN};

// What the made file may hold at the most: mostly 1 MiB, which keeps the runs fast; now and then
// past the check's 64 MiB, but not much.
constexpr uint64_t kMostBytes = uint64_t{1} << 20;
constexpr uint64_t kMostBytesNowAndThen = uint64_t{72} << 20;

class DatafileMaker {
public:
    explicit DatafileMaker(Choices& choices)
        : choices(choices), most(choices.oneIn(16) ? kMostBytesNowAndThen : kMostBytes) {}

    Bytes file() {
        std::vector<Object> objects = datafile_fixture::gameObjects();
        for (int i = 0; i < ASSET_COUNT; ++i) {
            if (choices.oneIn(2)) {
                objects[static_cast<size_t>(i)] = ofItsKind(i);
            }
        }
        for (uint32_t extra = choices.below(4); extra > 0; --extra) {
            objects.push_back(anyObject(0));
        }
        for (Object& object : objects) {
            dress(object);
        }
        Bytes stream = datafile_fixture::datafileStream(objects);
        lieIn(stream, 4);
        // Packed whole, as the dat tool's -c2 packs it, or not.
        bool packed = choices.oneIn(8);
        if (packed) {
            stream = datafile_fixture::lzssPacked(stream);
        }
        Bytes file;
        for (int shift = 24; shift >= 0; shift -= 8) {
            file.push_back(static_cast<uint8_t>((packed ? F_PACK_MAGIC : F_NOPACK_MAGIC) >> shift));
        }
        file.insert(file.end(), stream.begin(), stream.end());
        return file;
    }

private:
    int side() { return choices.oneIn(8) ? choices.of(kEdgeSides) : choices.of(kSmallSides); }
    // Sizes are cut to what the file may still hold, so the edges come without gigabytes.
    bool fits(uint64_t bytes) {
        if (bytes > most - std::min(most, made)) {
            return false;
        }
        made += bytes;
        return true;
    }

    Object bitmap(int32_t type) {
        int depth = choices.of(kDepths);
        int width = side(), height = side();
        int pixelBytes = depth == 8 ? 1 : depth == -32 ? 4 : depth > 16 ? 3 : 2;
        if (!fits(uint64_t(pixelBytes) * width * height)) {
            height = 1;
        }
        return {type, datafile_fixture::bitmapData(depth, width, height)};
    }

    Object sample() {
        int bits = choices.of(kSampleBits);
        uint64_t length = choices.oneIn(4) ? uint64_t(side()) * side() : side();
        if (!fits(length * 4)) {
            length = 1;
        }
        return {DAT_SAMPLE, datafile_fixture::sampleData(bits, static_cast<int>(length))};
    }

    GlyphRange range(bool mono) {
        int32_t first = choices.of(kCharacters);
        int count = choices.oneIn(3) ? side() : 1 + static_cast<int>(choices.below(96));
        int width = choices.oneIn(2) ? 8 : side(), height = choices.oneIn(2) ? 8 : side();
        uint64_t glyphBytes = 4 + uint64_t(mono ? (width + 7) / 8 : width) * height;
        if (!fits(glyphBytes * count)) {
            count = 1;
            if (!fits(glyphBytes)) {
                width = height = 1;
            }
        }
        int32_t last = static_cast<int32_t>(
            std::clamp<int64_t>(int64_t{first} + count - 1, INT32_MIN, INT32_MAX));
        return {mono, first, last, width, height};
    }

    Object font() {
        if (choices.oneIn(4)) {
            const int formats[] = {8, 16, -1};
            return {DAT_FONT, datafile_fixture::oldFontData(choices.of(formats))};
        }
        const int rangeCounts[] = {1, 2, 3, 0, 255, 256, 257};
        int ranges = choices.of(rangeCounts);
        bool mono = !choices.oneIn(3);
        std::vector<GlyphRange> all;
        for (int r = 0; r < ranges; ++r) {
            all.push_back(range(choices.oneIn(8) ? !mono : mono));
        }
        return {DAT_FONT, datafile_fixture::fontData(all)};
    }

    Object ofItsKind(int index) {
        if (index < SFX_DEATH) {
            return bitmap(DAT_BITMAP);
        }
        if (index < ASSET_FONT) {
            return sample();
        }
        if (index == ASSET_FONT) {
            return font();
        }
        Bytes palette = datafile_fixture::paletteData();
        if (choices.oneIn(2)) {
            palette.resize(choices.below(2048));
        }
        return {DAT_PALETTE, palette};
    }

    Object anyObject(int nesting) {
        switch (choices.below(6)) {
        case 0:
            return bitmap(choices.oneIn(2) ? DAT_BITMAP : choices.of(kOtherKinds));
        case 1:
            return sample();
        case 2:
            return font();
        case 3:
            return nested(nesting + 1);
        default: {
            int32_t type = choices.of(kOtherKinds);
            if (type == DAT_FILE) {
                return nested(nesting + 1);
            }
            uint64_t size = choices.oneIn(8) ? uint64_t(side()) * side() : side();
            return {type, Bytes(fits(size) ? size : 0, static_cast<uint8_t>(choices.below(256)))};
        }
        }
    }

    // A datafile inside: empty, of a few objects, of thousands, or nested again (past the
    // check's 8 too).
    Object nested(int nesting) {
        std::vector<Object> objects;
        if (nesting < 12 && choices.oneIn(2)) {
            objects.push_back(nested(nesting + 1));
        } else if (choices.oneIn(8)) {
            const int many[] = {4095, 4096, 4097};
            objects.resize(static_cast<size_t>(choices.of(many)), {DAT_DATA, {}});
        } else if (nesting < 12) {
            for (uint32_t n = choices.below(4); n > 0; --n) {
                objects.push_back(anyObject(nesting));
            }
        }
        for (Object& object : objects) {
            dress(object);
        }
        Bytes data = datafile_fixture::nestedData(objects);
        lieIn(data, 0);
        return {DAT_FILE, data};
    }

    // Properties before the object, a lie in its header, and packing on its own.
    void dress(Object& object) {
        if (choices.oneIn(4)) {
            const int counts[] = {1, 2, 3, 255, 256, 257};
            const int lengths[] = {0, 1, 4, 255, 4096, 32768, 65535, 65536, 65537};
            int count = choices.of(counts);
            int length = choices.of(lengths);
            if (!fits(uint64_t(count) * (length + 12))) {
                count = 1;
            }
            for (int p = 0; p < count; ++p) {
                object.properties.push_back({DAT_ID('N', 'A', 'M', 'E'),
                                             std::string(length, static_cast<char>('a' + p % 26))});
            }
        }
        lieIn(object.data, 0);
        object.packed = choices.oneIn(8);
    }

    // Now and then one big-endian field among the first of the bytes from `from` on (an object
    // count, a header's sizes, depth or format) takes a value at an edge.
    void lieIn(Bytes& bytes, size_t from) {
        if (!choices.oneIn(16) || bytes.size() < from + 2) {
            return;
        }
        size_t at = from + 2 * choices.below(8);
        int32_t value = choices.of(kLies);
        int width = choices.oneIn(2) ? 4 : 2;
        for (int i = 0; i < width && at + i < bytes.size(); ++i) {
            bytes[at + i] =
                static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * (width - 1 - i)));
        }
    }

    Choices& choices;
    const uint64_t most;
    uint64_t made = 0;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setUpDatafileStart();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
    Choices choices(input, size);
    Bytes bytes = DatafileMaker(choices).file();
    startOnDatafile(bytes.data(), bytes.size());
    return 0;
}
