// Writes damaged copies of a built datafile into a directory, one file "NAME.dat" a damage, each
// under the password: cut short at a spread of lengths, with one bit flipped in its object count,
// the length of its first object's name or either size of its first object, or made into one that
// Allegro's loader or the menu's first text would crash on (an object of a kind the game cannot
// load after its own, also inside a datafile of its own, a font that is no font of one kind, a
// glyph too narrow or too wide to draw), or made into one past a bound of the check that keeps
// the start short (a bitmap of more than 64 MiB once converted, a file of more than 64 MiB, an
// object of a million properties, a font of 65,535 ranges).
// Usage: damaged_datafiles BUILT_DATAFILE PASSWORD DIRECTORY

#include "datafile_bytes.h"
#include "datafile_check.h"
#include "datafile_fixture.h"
#include "media.h"

#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using datafile_fixture::Bytes;

struct Variant {
    std::string name;
    Bytes stream;
};

// The file holds the packfile's magic number, then the stream, ciphered a byte for a byte: a
// length or offset in the file is one in the stream this much further on.
constexpr size_t packfileMagicBytes = 4;

// Offsets in the stream of the fields a flipped bit or a cut damages.
struct Fields {
    size_t count = 4;       // after "ALL."
    size_t nameLength = 16; // after the first "prop" "NAME"
    size_t storedSize = 0;  // of the first object
    size_t size = 0;
};

// False when the first object does not start with its name or is packed, which the cases here
// take for granted.
bool findFields(const Bytes& stream, Fields& fields) {
    size_t type = datafile_fixture::objectOffset(stream, 0);
    fields.storedSize = type + 4;
    fields.size = type + 8;
    using datafile_fixture::big32;
    return big32(stream, 8) == static_cast<uint32_t>(DAT_PROPERTY) &&
           big32(stream, 12) == static_cast<uint32_t>(DAT_NAME) &&
           big32(stream, fields.storedSize) == big32(stream, fields.size);
}

Variant cut(const Bytes& stream, const std::string& name, size_t streamLength) {
    return {"cut-" + name, Bytes(stream.begin(), stream.begin() + static_cast<long>(streamLength))};
}

std::vector<Variant> cuts(const Bytes& stream, const Fields& fields) {
    size_t fileSize = packfileMagicBytes + stream.size();
    auto inStream = [](size_t fileLength) { return fileLength - packfileMagicBytes; };
    return {
        cut(stream, "after-count", fields.count + 4),
        cut(stream, "before-name-length", fields.nameLength),
        cut(stream, "in-stored-size", fields.storedSize + 1),
        cut(stream, "before-first-data", fields.size + 4),
        cut(stream, "at-100", inStream(100)),
        cut(stream, "at-4096", inStream(4096)),
        cut(stream, "at-half", inStream(fileSize / 2)),
        cut(stream, "700-before-end", inStream(fileSize - 700)),
        cut(stream, "1-before-end", inStream(fileSize - 1)),
    };
}

// A bit flipped in byte (0 the most significant) of the 32-bit field.
struct Flip {
    const char* field;
    size_t offset;
    int byte;
    int bit;
};

std::vector<Variant> flips(const Bytes& stream, const Fields& fields) {
    const Flip table[] = {
        {"count", fields.count, 3, 0},
        {"count", fields.count, 3, 1},
        {"count", fields.count, 3, 4},
        {"count", fields.count, 0, 7},
        {"count", fields.count, 2, 0},
        {"name-length", fields.nameLength, 3, 0},
        {"name-length", fields.nameLength, 2, 5},
        {"stored-size", fields.storedSize, 3, 0},
        {"stored-size", fields.storedSize, 1, 2},
        {"size", fields.size, 3, 0},
        {"size", fields.size, 2, 3},
        {"size", fields.size, 0, 7},
    };
    std::vector<Variant> variants;
    for (const Flip& flip : table) {
        Variant variant{"flip-" + std::string(flip.field) + "-byte" + std::to_string(flip.byte) +
                            "-bit" + std::to_string(flip.bit),
                        stream};
        variant.stream.at(flip.offset + static_cast<size_t>(flip.byte)) ^=
            static_cast<uint8_t>(1u << flip.bit);
        variants.push_back(std::move(variant));
    }
    return variants;
}

Variant appended(const Bytes& stream, const std::string& name,
                 const datafile_fixture::Object& object) {
    Variant variant{name, stream};
    datafile_fixture::appendObjects(variant.stream, {object});
    return variant;
}

Variant withFont(const Bytes& stream, const std::string& name,
                 const std::vector<datafile_fixture::GlyphRange>& ranges) {
    Variant variant{name, stream};
    datafile_fixture::replaceObject(variant.stream, ASSET_FONT,
                                    {DAT_FONT, datafile_fixture::fontData(ranges)});
    return variant;
}

// The game's font with a glyph of its own size for "0", which every score shows.
std::vector<datafile_fixture::GlyphRange> zeroOf(int width) {
    return {{true, ' ', '/', 8, 8}, {true, '0', '0', width, 8}, {true, '1', '~', 8, 8}};
}

std::vector<datafile_fixture::GlyphRange> oneGlyphRanges(int ranges) {
    std::vector<datafile_fixture::GlyphRange> all = {{true, ' ', '~', 8, 8}};
    for (int r = 1; r < ranges; ++r) {
        all.push_back({true, 255 + r, 255 + r, 1, 1});
    }
    return all;
}

Variant withObject(const Bytes& stream, const std::string& name, size_t index,
                   const datafile_fixture::Object& object) {
    Variant variant{name, stream};
    datafile_fixture::replaceObject(variant.stream, index, object);
    return variant;
}

Variant longerTo(const Bytes& stream, const std::string& name, size_t fileSize) {
    Variant variant{name, stream};
    variant.stream.resize(fileSize - packfileMagicBytes);
    return variant;
}

std::vector<Variant> edits(const Bytes& stream) {
    const datafile_fixture::Object endMark{DAT_END, {}};
    const datafile_fixture::Object millionProperties{
        DAT_DATA,
        {},
        std::vector<datafile_fixture::Property>(1000000, {DAT_ID('N', 'A', 'M', 'E'), ""})};
    return {
        appended(stream, "rle-sprite-after", {DAT_RLE_SPRITE, {}}),
        appended(stream, "end-mark-in-datafile-after",
                 {DAT_FILE, datafile_fixture::nestedData({endMark})}),
        withFont(stream, "font-of-no-range", {}),
        withFont(stream, "font-of-mono-then-colour-range",
                 {{true, ' ', '@', 8, 8}, {false, 'A', 127, 8, 8}}),
        withFont(stream, "font-of-a-glyph-0-wide", zeroOf(0)),
        withFont(stream, "font-of-a-glyph-32768-wide", zeroOf(32768)),
        withFont(stream, "font-of-65535-ranges", oneGlyphRanges(65535)),
        withObject(stream, "tiles-of-4096x4096", ASSET_TILES,
                   {DAT_BITMAP, datafile_fixture::bitmapData(8, 4096, 4096)}),
        appended(stream, "million-properties-after", millionProperties),
        longerTo(stream, "file-past-64-MiB", maxDatafileBytes + 1),
    };
}

std::vector<Variant> variantsOf(const Bytes& stream, const Fields& fields) {
    std::vector<Variant> variants = cuts(stream, fields);
    std::vector<Variant> flipped = flips(stream, fields);
    std::vector<Variant> edited = edits(stream);
    variants.insert(variants.end(), flipped.begin(), flipped.end());
    variants.insert(variants.end(), edited.begin(), edited.end());
    return variants;
}

int fail(const std::string& message) {
    std::fprintf(stderr, "damaged_datafiles: %s\n", message.c_str());
    return EXIT_FAILURE;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        return fail("usage: damaged_datafiles BUILT_DATAFILE PASSWORD DIRECTORY");
    }
    if (install_allegro(SYSTEM_NONE, &errno, std::atexit) != 0) {
        return fail("cannot start Allegro");
    }
    packfile_password(argv[2]);
    Bytes stream;
    Fields fields;
    if (!readDatafileStream(argv[1], maxDatafileBytes, stream)) {
        return fail(std::string("cannot read ") + argv[1]);
    }
    if (!findFields(stream, fields)) {
        return fail(std::string("the first object of ") + argv[1] + " is not as expected");
    }
    for (const Variant& variant : variantsOf(stream, fields)) {
        std::string path = std::string(argv[3]) + "/" + variant.name + ".dat";
        if (!datafile_fixture::writeDatafile(path, variant.stream)) {
            return fail("cannot write " + path);
        }
    }
    return EXIT_SUCCESS;
}
