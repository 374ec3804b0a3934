#include "../support/file_faults.h"
#include "../support/system_call_trace.h"
#include "asset_use.h"
#include "datafile_bytes.h"
#include "datafile_check.h"
#include "datafile_fixture.h"
#include "datafile_load.h"
#include "media.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

using file_faults::Bytes;
using file_faults::readBytes;
using file_faults::writeBytes;

// Where the fields of the built file's structure lie, as offsets in the file: the stream
// Allegro reads starts after the 4-byte packfile magic, and the password is a cipher of one
// byte for one byte, so a bit flipped in the file is the same bit flipped in the stream.
struct Fields {
    std::vector<size_t> structure;  // object count, property lengths, the two sizes of each object
    std::vector<size_t> headers;    // the first bytes of each object's data
    std::vector<size_t> boundaries; // where each object and its data start and end
    size_t fileSize = 0;
};

constexpr size_t streamStart = 4;

uint32_t big32(const DatafileBytes& stream, size_t at) {
    return uint32_t{stream[at]} << 24 | uint32_t{stream[at + 1]} << 16 |
           uint32_t{stream[at + 2]} << 8 | stream[at + 3];
}

void addField(std::vector<size_t>& offsets, size_t streamOffset, size_t bytes) {
    for (size_t i = 0; i < bytes; ++i) {
        offsets.push_back(streamStart + streamOffset + i);
    }
}

Fields fieldsOf(const DatafileBytes& stream) {
    Fields fields;
    fields.fileSize = streamStart + stream.size();
    size_t at = 4; // after "ALL."
    uint32_t count = big32(stream, at);
    addField(fields.structure, at, 4);
    at += 4;
    for (uint32_t i = 0; i < count; ++i) {
        while (big32(stream, at) == static_cast<uint32_t>(DAT_PROPERTY)) {
            addField(fields.structure, at + 8, 4);
            at += 12 + big32(stream, at + 8);
        }
        addField(fields.structure, at + 4, 8);
        addField(fields.headers, at + 12, 6);
        fields.boundaries.push_back(streamStart + at);
        fields.boundaries.push_back(streamStart + at + 12);
        at += 12 + big32(stream, at + 4);
        fields.boundaries.push_back(streamStart + at);
    }
    return fields;
}

// What the game's start makes of a datafile: refused by the check or by the table check after
// the load, not found, or loaded; or the load or the game's use of it died of a signal, or had
// not ended after kSecondsToStart.
enum class Start { Damaged, NotFound, Loads, Crashed, Hung };

std::ostream& operator<<(std::ostream& out, Start start) {
    const char* const names[] = {"Damaged", "NotFound", "Loads", "Crashed", "Hung"};
    return out << names[static_cast<int>(start)];
}

// Far more than the largest datafile that the check lets through takes, even in the sanitizers'
// build.
constexpr unsigned kSecondsToStart = 20;

// The built datafile and damaged copies of it, checked under the game's password.
class DatafileCheckTest : public ::testing::Test {
protected:
    DatafileCheckTest() {
        packfile_password(KRAMBOLT_DATAFILE_PASSWORD);
        DatafileBytes stream;
        EXPECT_TRUE(readDatafileStream(KRAMBOLT_ASSETS_DAT, maxDatafileBytes, stream));
        fields = fieldsOf(stream);
    }
    ~DatafileCheckTest() override {
        packfile_password(nullptr);
        fs::remove(variantPath);
    }

    DatafileCheck check(const Bytes& bytes) {
        writeBytes(variantPath, bytes);
        return checkDatafile(variantPath.c_str(), ASSET_COUNT);
    }

    Start start(const Bytes& bytes) {
        writeBytes(variantPath, bytes);
        return load();
    }

    Start load() const { return loadFrom(variantPath); }

    // The game's load of the file, its check first, in a child process and, when the file
    // follows the table, the game's use of its objects.
    static Start loadFrom(const std::string& path) {
        pid_t child = fork();
        if (child == 0) {
            alarm(kSecondsToStart);
            DATAFILE* data;
            DatafileLoad loaded = loadCheckedDatafile(path.c_str(), ASSET_COUNT, data);
            Start outcome = loaded == DatafileLoad::Damaged    ? Start::Damaged
                            : loaded == DatafileLoad::NotFound ? Start::NotFound
                            : useAsTheGameDoes(data)           ? Start::Loads
                                                               : Start::Damaged;
            _exit(static_cast<int>(outcome));
        }
        int status = 0;
        if (waitpid(child, &status, 0) != child || WIFSIGNALED(status)) {
            return WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM ? Start::Hung
                                                                      : Start::Crashed;
        }
        return static_cast<Start>(WEXITSTATUS(status));
    }

    Start startMade(const std::vector<datafile_fixture::Object>& objects) {
        EXPECT_TRUE(datafile_fixture::writeDatafile(variantPath,
                                                    datafile_fixture::datafileStream(objects)));
        return start(readBytes(variantPath));
    }

    Bytes flipped(size_t offset, int bit) const {
        Bytes bytes = built;
        bytes[offset] ^= static_cast<uint8_t>(1u << bit);
        return bytes;
    }

    const Bytes built = readBytes(KRAMBOLT_ASSETS_DAT);
    const std::string variantPath =
        (fs::temp_directory_path() / ("datafile-check-" + std::to_string(getpid()) + ".dat"))
            .string();
    Fields fields;
};

TEST_F(DatafileCheckTest, BuiltFileIsWholeAndLoads) {
    ASSERT_EQ(fields.fileSize, built.size());
    EXPECT_EQ(check(built), DatafileCheck::Whole);
    EXPECT_EQ(load(), Start::Loads);
}

TEST_F(DatafileCheckTest, FileThatIsNoDatafileUnderThePasswordIsUnreadable) {
    EXPECT_EQ(checkDatafile("/nonexistent/assets.dat", ASSET_COUNT), DatafileCheck::Unreadable);
    packfile_password(KRAMBOLT_DATAFILE_PASSWORD "x");
    EXPECT_EQ(check(built), DatafileCheck::Unreadable);
    packfile_password(KRAMBOLT_DATAFILE_PASSWORD);
    for (size_t length : {0, 3, 4, 7}) {
        EXPECT_EQ(check(Bytes(built.begin(), built.begin() + static_cast<long>(length))),
                  DatafileCheck::Unreadable)
            << length << " bytes";
    }
}

// From the end of the header to one byte short of the end: every length around the header and
// the ends of the file and of each object, and a spread between.
TEST_F(DatafileCheckTest, FileCutShortAtAnyLengthIsRefused) {
    std::vector<size_t> lengths;
    for (size_t length = 8; length < 128; ++length) {
        lengths.push_back(length);
    }
    for (size_t length = 128; length < built.size(); length += 997) {
        lengths.push_back(length);
    }
    for (size_t length = built.size() - 1100; length < built.size(); length += 7) {
        lengths.push_back(length);
    }
    for (size_t boundary : fields.boundaries) {
        for (size_t length = boundary - 1; length <= boundary + 1 && length < built.size();
             ++length) {
            lengths.push_back(length);
        }
    }
    for (size_t length : lengths) {
        ASSERT_EQ(start(Bytes(built.begin(), built.begin() + static_cast<long>(length))),
                  Start::Damaged)
            << length << " bytes";
    }
}

TEST_F(DatafileCheckTest, FlippedBitInTheCountAPropertyLengthOrAnObjectSizeIsRefused) {
    ASSERT_EQ(fields.structure.size(), 4 + 18 * 12u);
    for (size_t offset : fields.structure) {
        for (int bit = 0; bit < 8; ++bit) {
            ASSERT_EQ(start(flipped(offset, bit)), Start::Damaged)
                << "bit " << bit << " of byte " << offset;
        }
    }
}

// A flipped bit in the first bytes of an object's data may leave a file that Allegro reads
// safely (a sample's frequency); the loader survives whatever the check lets through.
TEST_F(DatafileCheckTest, FlippedBitInAnObjectHeaderIsRefusedOrLoadsWithoutACrash) {
    for (size_t offset : fields.headers) {
        for (int bit = 0; bit < 8; ++bit) {
            Start outcome = start(flipped(offset, bit));
            ASSERT_TRUE(outcome == Start::Damaged || outcome == Start::Loads)
                << "bit " << bit << " of byte " << offset << ": " << outcome;
        }
    }
}

TEST_F(DatafileCheckTest, FileWithFewerObjectsThanTheGameUsesIsDamaged) {
    EXPECT_EQ(checkDatafile(KRAMBOLT_ASSETS_DAT, ASSET_COUNT + 1), DatafileCheck::Damaged);
    EXPECT_EQ(checkDatafile(KRAMBOLT_ASSETS_DAT, ASSET_COUNT), DatafileCheck::Whole);
}

// The dat tool packs objects one by one (-c1) or the whole file (-c2), keeping the order and
// the names (-n0 -s1); both are whole.
TEST_F(DatafileCheckTest, PackedCopiesLoadAndTheirCutsAreRefused) {
    for (const char* packing : {"-c1", "-c2"}) {
        SCOPED_TRACE(packing);
        writeBytes(variantPath, built);
        std::string command = std::string(KRAMBOLT_DAT_TOOL) + " -007 " +
                              KRAMBOLT_DATAFILE_PASSWORD + " -n0 -s1 " + packing + " " +
                              variantPath + " >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0);
        Bytes packed = readBytes(variantPath);
        ASSERT_NE(packed, built);
        EXPECT_EQ(start(packed), Start::Loads);
        for (size_t length = 12; length < packed.size(); length += 499) {
            ASSERT_EQ(start(Bytes(packed.begin(), packed.begin() + static_cast<long>(length))),
                      Start::Damaged)
                << length << " bytes";
        }
    }
}

// Datafiles made byte by byte: the game's 18 objects, small, and each row's change to them.
struct MadeDatafile {
    const char* name;
    std::vector<datafile_fixture::Object> objects;
    Start start;
};

std::vector<datafile_fixture::Object> gameObjectsWith(int index, datafile_fixture::Object object) {
    std::vector<datafile_fixture::Object> objects = datafile_fixture::gameObjects();
    objects[static_cast<size_t>(index)] = std::move(object);
    return objects;
}

std::vector<datafile_fixture::Object>
gameObjectsThen(const std::vector<datafile_fixture::Object>& more) {
    std::vector<datafile_fixture::Object> objects = datafile_fixture::gameObjects();
    objects.insert(objects.end(), more.begin(), more.end());
    return objects;
}

datafile_fixture::Object nested(const std::vector<datafile_fixture::Object>& objects) {
    return {DAT_FILE, datafile_fixture::nestedData(objects)};
}

datafile_fixture::Object font(const std::vector<datafile_fixture::GlyphRange>& ranges) {
    return {DAT_FONT, datafile_fixture::fontData(ranges)};
}

std::vector<datafile_fixture::Object> packedEach(std::vector<datafile_fixture::Object> objects) {
    for (datafile_fixture::Object& object : objects) {
        object.packed = true;
    }
    return objects;
}

std::vector<MadeDatafile> madeDatafiles() {
    using datafile_fixture::bitmapData;
    using datafile_fixture::Bytes;
    using datafile_fixture::GlyphRange;
    using datafile_fixture::oldFontData;
    const int32_t endMark = DAT_END;
    const GlyphRange mono{true, ' ', 'Z', 8, 8};
    const GlyphRange monoMore{true, 'a', 'z', 8, 8};
    const GlyphRange colour{false, 'a', 'z', 8, 8};
    const Bytes rleHeader = {0, 8, 0, 2, 0, 2, 0, 0, 0, 4, 0, 0, 0, 0};
    return {
        {"the game's objects", datafile_fixture::gameObjects(), Start::Loads},
        {"the game's objects each packed on its own", packedEach(datafile_fixture::gameObjects()),
         Start::Loads},
        {"plain data and the grabber's info object after them",
         gameObjectsThen({{DAT_DATA, {1, 2, 3}}, {DAT_ID('i', 'n', 'f', 'o'), {}}}), Start::Loads},
        {"a datafile of a bitmap and plain data after them",
         gameObjectsThen({nested({{DAT_BITMAP, bitmapData(8, 3, 2)}, {DAT_DATA, {}}})}),
         Start::Loads},
        {"an empty run-length sprite after them", gameObjectsThen({{DAT_RLE_SPRITE, {}}}),
         Start::Damaged},
        {"a run-length sprite with its header after them",
         gameObjectsThen({{DAT_RLE_SPRITE, rleHeader}}), Start::Damaged},
        {"the end mark as a type after them", gameObjectsThen({{endMark, {}}}), Start::Damaged},
        {"the end mark as a type in place of the palette",
         gameObjectsWith(ASSET_PALETTE, {endMark, datafile_fixture::paletteData()}),
         Start::Damaged},
        {"a run-length sprite in a datafile after them",
         gameObjectsThen({nested({{DAT_DATA, {}}, {DAT_RLE_SPRITE, {}}})}), Start::Damaged},
        {"the end mark as a type in a datafile in a datafile after them",
         gameObjectsThen({nested({nested({{endMark, {}}})})}), Start::Damaged},
        {"compiled sprites after them",
         gameObjectsThen(
             {{DAT_C_SPRITE, bitmapData(8, 2, 2)}, {DAT_XC_SPRITE, bitmapData(8, 2, 2)}}),
         Start::Damaged},
        {"a MIDI tune after them", gameObjectsThen({{DAT_MIDI, Bytes(130, 0)}}), Start::Damaged},
        {"a font of two mono ranges", gameObjectsWith(ASSET_FONT, font({mono, monoMore})),
         Start::Loads},
        {"a font of one colour range", gameObjectsWith(ASSET_FONT, font({colour})), Start::Loads},
        {"a font of no range", gameObjectsWith(ASSET_FONT, font({})), Start::Damaged},
        {"a font of a mono range, then a colour range",
         gameObjectsWith(ASSET_FONT, font({mono, colour})), Start::Damaged},
        {"a font of a colour range, then a mono range",
         gameObjectsWith(ASSET_FONT, font({colour, mono})), Start::Damaged},
        {"a font of no range after them", gameObjectsThen({font({})}), Start::Damaged},
        {"fonts of the formats before ranges of 224 glyphs, packed on their own, after them",
         gameObjectsThen(packedEach({{DAT_FONT, oldFontData(8)},
                                     {DAT_FONT, oldFontData(16)},
                                     {DAT_FONT, oldFontData(-1)}})),
         Start::Loads},
        {"a fixed font of the format before ranges of 95 glyphs after them",
         gameObjectsThen({{DAT_FONT, oldFontData(8, 95)}}), Start::Damaged},
        // Packed, its data seems to Allegro not to end where its size says, and the glyphs are
        // read on from the objects after it.
        {"a proportional font of the format before ranges of 95 glyphs, packed, after them",
         gameObjectsThen(packedEach({{DAT_FONT, oldFontData(-1, 95)}, {DAT_DATA, Bytes(64, 7)}})),
         Start::Damaged},
    };
}

TEST_F(DatafileCheckTest, MadeDatafileIsRefusedOrLoadsAndServesTheGame) {
    for (const MadeDatafile& made : madeDatafiles()) {
        EXPECT_EQ(startMade(made.objects), made.start) << made.name;
    }
}

// Every kind of object the check takes, in the game's objects and after them: bitmaps of every
// stored depth, 16-bit and stereo samples, fonts of every format, a nested datafile, plain data.
std::vector<datafile_fixture::Object> everyKindOfObject() {
    using namespace datafile_fixture;
    std::vector<Object> objects = gameObjects();
    const int depths[] = {15, 16, 24, 32, -32};
    for (size_t i = 0; i < std::size(depths); ++i) {
        objects[ASSET_PLAYER + i].data = bitmapData(depths[i], 2, 3);
    }
    objects[SFX_DIG].data = sampleData(16, 3);
    objects[SFX_GOLD].data = sampleData(-8, 3);
    objects[SFX_TRAPPED].data = sampleData(-16, 3);
    objects[ASSET_FONT].data = fontData({{false, ' ', 'Z', 2, 2}, {false, 0xDB, 0xDB, 8, 8}});
    for (int format : {8, 16, -1}) {
        objects.push_back({DAT_FONT, oldFontData(format)});
    }
    objects.push_back(nested({{DAT_BITMAP, bitmapData(8, 1, 1)}, nested({{DAT_DATA, {7}}})}));
    objects.push_back({DAT_ID('i', 'n', 'f', 'o'), {}});
    return objects;
}

TEST_F(DatafileCheckTest, EveryKindOfObjectTheCheckTakesServesTheGame) {
    EXPECT_EQ(startMade(everyKindOfObject()), Start::Loads);
}

// A font of the game's characters whose "0", drawn in every score, has a glyph of its own size.
datafile_fixture::Object fontWithZeroOf(int width, int height) {
    return font({{true, ' ', '/', 8, 8}, {true, '0', '0', width, height}, {true, '1', '~', 8, 8}});
}

// The game's font, then one-glyph ranges from character 256 on, which no text of the game draws.
datafile_fixture::Object fontOfRanges(int ranges) {
    std::vector<datafile_fixture::GlyphRange> all = {{true, ' ', '~', 8, 8}};
    for (int r = 1; r < ranges; ++r) {
        all.push_back({true, 255 + r, 255 + r, 8, 8});
    }
    return font(all);
}

// The game's font and a second range from character 256 on, glyphs in all.
datafile_fixture::Object fontOfGlyphs(int glyphs) {
    int more = glyphs - ('~' - ' ' + 1);
    return font({{true, ' ', '~', 8, 8}, {true, 256, 256 + more - 1, 1, 1}});
}

datafile_fixture::Object nestedDeep(int datafiles) {
    datafile_fixture::Object object{DAT_DATA, {1}};
    for (int i = 0; i < datafiles; ++i) {
        object = nested({object});
    }
    return object;
}

std::vector<datafile_fixture::Object> plainData(int objects) {
    return std::vector<datafile_fixture::Object>(static_cast<size_t>(objects), {DAT_DATA, {}});
}

// The tile sheet with properties of the given lengths.
datafile_fixture::Object tilesWithProperties(const std::vector<size_t>& lengths) {
    datafile_fixture::Object tiles = datafile_fixture::gameObjects()[ASSET_TILES];
    for (size_t length : lengths) {
        tiles.properties.push_back({DAT_ID('N', 'A', 'M', 'E'), std::string(length, 'n')});
    }
    return tiles;
}

// For each bound of the check, a datafile just inside it and one just past it.
std::vector<MadeDatafile> datafilesAtTheBounds() {
    using datafile_fixture::Object;
    constexpr int maxSide = 32767;
    const std::vector<size_t> ofNames256(256, 1);
    std::vector<size_t> ofNames257(257, 1);
    return {
        {"a mono glyph 1 pixel wide", gameObjectsWith(ASSET_FONT, fontWithZeroOf(1, 8)),
         Start::Loads},
        {"a mono glyph of no pixels", gameObjectsWith(ASSET_FONT, fontWithZeroOf(0, 0)),
         Start::Loads},
        {"a mono glyph 0 pixels wide with rows", gameObjectsWith(ASSET_FONT, fontWithZeroOf(0, 8)),
         Start::Damaged},
        {"a mono glyph 32767 pixels wide", gameObjectsWith(ASSET_FONT, fontWithZeroOf(maxSide, 1)),
         Start::Loads},
        {"a mono glyph 32768 pixels wide",
         gameObjectsWith(ASSET_FONT, fontWithZeroOf(maxSide + 1, 1)), Start::Damaged},
        {"a mono glyph 32767 pixels high", gameObjectsWith(ASSET_FONT, fontWithZeroOf(1, maxSide)),
         Start::Loads},
        {"a mono glyph 32768 pixels high",
         gameObjectsWith(ASSET_FONT, fontWithZeroOf(1, maxSide + 1)), Start::Damaged},
        {"a font of 256 ranges", gameObjectsWith(ASSET_FONT, fontOfRanges(256)), Start::Loads},
        {"a font of 257 ranges", gameObjectsWith(ASSET_FONT, fontOfRanges(257)), Start::Damaged},
        {"a font of 65536 glyphs", gameObjectsWith(ASSET_FONT, fontOfGlyphs(65536)), Start::Loads},
        {"a font of 65537 glyphs", gameObjectsWith(ASSET_FONT, fontOfGlyphs(65537)),
         Start::Damaged},
        {"a font whose last range ends before the largest character",
         gameObjectsThen({font({{true, INT32_MAX - 1, INT32_MAX - 1, 8, 8}})}), Start::Loads},
        {"a font whose last range ends at the largest character",
         gameObjectsThen({font({{true, INT32_MAX, INT32_MAX, 8, 8}})}), Start::Damaged},
        {"256 properties on an object",
         gameObjectsWith(ASSET_TILES, tilesWithProperties(ofNames256)), Start::Loads},
        {"257 properties on an object",
         gameObjectsWith(ASSET_TILES, tilesWithProperties(ofNames257)), Start::Damaged},
        {"properties of 65536 bytes on an object",
         gameObjectsWith(ASSET_TILES, tilesWithProperties({32768, 32768})), Start::Loads},
        {"properties of 65537 bytes on an object",
         gameObjectsWith(ASSET_TILES, tilesWithProperties({32768, 32769})), Start::Damaged},
        {"4096 objects", gameObjectsThen(plainData(4096 - ASSET_COUNT)), Start::Loads},
        {"4097 objects", gameObjectsThen(plainData(4097 - ASSET_COUNT)), Start::Damaged},
        {"a datafile of 4096 objects after them", gameObjectsThen({nested(plainData(4096))}),
         Start::Loads},
        {"a datafile of 4097 objects after them", gameObjectsThen({nested(plainData(4097))}),
         Start::Damaged},
        {"8 datafiles each inside the one before", gameObjectsThen({nestedDeep(8)}), Start::Loads},
        {"9 datafiles each inside the one before", gameObjectsThen({nestedDeep(9)}),
         Start::Damaged},
        // The score readout is ten "0" wide and as high as the font: a picture of 2^32 bytes and
        // 131,064 more.
        {"a font of a mono glyph 32767 pixels wide and one 3277 pixels high",
         gameObjectsWith(ASSET_FONT, font({{true, ' ', '/', 8, 8},
                                           {true, '0', '0', maxSide, 1},
                                           {true, '1', '@', 8, 8},
                                           {true, 'A', 'A', 1, 3277},
                                           {true, 'B', '~', 8, 8}})),
         Start::Loads},
        {"a compiled sprite alone after them",
         gameObjectsThen({{DAT_C_SPRITE, datafile_fixture::bitmapData(8, 2, 2)}}), Start::Damaged},
        {"an XC sprite alone after them",
         gameObjectsThen({{DAT_XC_SPRITE, datafile_fixture::bitmapData(8, 2, 2)}}), Start::Damaged},
    };
}

TEST_F(DatafileCheckTest, DatafileJustInsideABoundServesTheGameAndJustPastItIsRefused) {
    for (const MadeDatafile& made : datafilesAtTheBounds()) {
        EXPECT_EQ(startMade(made.objects), made.start) << made.name;
    }
}

// The memory bound: objects whose memory once loaded comes to 64 KiB less than 64 MiB, beside
// the small rest, and to more than 64 MiB in a file of less; a bitmap counted at 4 bytes a
// pixel, the depth it is converted to, whatever its depth in the file; every object also counts
// its entry in its datafile and the bookkeeping of its allocation.
TEST_F(DatafileCheckTest, DatafileWithinTheMemoryBoundServesTheGameAndPastItIsRefused) {
    using datafile_fixture::bitmapData;
    using datafile_fixture::Object;
    using datafile_fixture::sampleData;
    constexpr int inside = (64 << 20) - (64 << 10);
    constexpr int lessAMiB = 63 << 20;
    const Object tilesOf2MiB{DAT_BITMAP, bitmapData(8, 1024, 512)};
    auto datafilesOfEmptyObjects = [](int datafiles) {
        return gameObjectsThen(
            std::vector<Object>(static_cast<size_t>(datafiles), nested(plainData(4096))));
    };
    std::vector<Object> sampleInside =
        gameObjectsWith(SFX_DIG, {DAT_SAMPLE, sampleData(8, inside)});
    std::vector<Object> samplePast =
        gameObjectsWith(SFX_DIG, {DAT_SAMPLE, sampleData(8, lessAMiB)});
    samplePast[ASSET_TILES] = tilesOf2MiB;
    std::vector<Object> dataPast = gameObjectsThen({{DAT_DATA, Bytes(lessAMiB)}});
    dataPast[ASSET_TILES] = tilesOf2MiB;
    const std::vector<MadeDatafile> rows = {
        {"plain data inside", gameObjectsThen({{DAT_DATA, Bytes(inside)}}), Start::Loads},
        {"plain data past", dataPast, Start::Damaged},
        {"plain data past, packed on its own into a file of 7 MiB",
         gameObjectsThen({{DAT_DATA, Bytes(64 << 20), {}, true}}), Start::Damaged},
        {"an 8-bit sample inside", sampleInside, Start::Loads},
        {"an 8-bit sample past", samplePast, Start::Damaged},
        {"an 8-bit tile sheet inside",
         gameObjectsWith(ASSET_TILES, {DAT_BITMAP, bitmapData(8, 4096, 4080)}), Start::Loads},
        {"an 8-bit tile sheet past",
         gameObjectsWith(ASSET_TILES, {DAT_BITMAP, bitmapData(8, 4096, 4096)}), Start::Damaged},
        {"a 16-bit sprite past",
         gameObjectsWith(ASSET_PLAYER, {DAT_BITMAP, bitmapData(16, 4096, 4096)}), Start::Damaged},
        {"empty objects inside", datafilesOfEmptyObjects(300), Start::Loads},
        {"empty objects past", datafilesOfEmptyObjects(343), Start::Damaged},
    };
    for (const MadeDatafile& made : rows) {
        EXPECT_EQ(startMade(made.objects), made.start) << made.name;
    }
}

// Bytes after the last object are read by nobody, but still held while the file is checked.
TEST_F(DatafileCheckTest, FileOfMoreThan64MiBIsRefused) {
    Bytes file = readBytes(KRAMBOLT_ASSETS_DAT);
    file.resize(maxDatafileBytes);
    EXPECT_EQ(start(file), Start::Loads);
    file.push_back(0);
    EXPECT_EQ(start(file), Start::Damaged);
}

// Packed whole, a file of a few MiB may unpack to any size; the check holds no more than the
// bound of it.
TEST_F(DatafileCheckTest, FileThatUnpacksToMoreThan64MiBIsRefused) {
    Bytes stream = datafile_fixture::datafileStream(datafile_fixture::gameObjects());
    stream.resize(maxDatafileBytes + 1);
    PACKFILE* file = pack_fopen(variantPath.c_str(), F_WRITE_PACKED);
    ASSERT_TRUE(file);
    EXPECT_EQ(pack_fwrite(stream.data(), static_cast<long>(stream.size()), file),
              static_cast<long>(stream.size()));
    ASSERT_EQ(pack_fclose(file), 0);
    EXPECT_LT(fs::file_size(variantPath), maxDatafileBytes / 8);
    EXPECT_EQ(load(), Start::Damaged);
}

// A FIFO without a writer, a link to one, a directory or a device as the datafile: not found,
// at once.
TEST_F(DatafileCheckTest, DatafileThatIsNoRegularFileIsNotFoundWithoutWaiting) {
    fs::path dir = variantPath + ".d";
    fs::create_directories(dir);
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    fs::create_symlink("fifo", dir / "link-to-fifo");
    for (const fs::path& path : {dir / "fifo", dir / "link-to-fifo", dir, fs::path("/dev/zero")}) {
        EXPECT_EQ(loadFrom(path.string()), Start::NotFound) << path;
    }
    fs::remove_all(dir);
}

// The game opens the file by its name once; Allegro, for the check and the load, opens only the
// copy of its bytes in memory, so a file changed between the two cannot be loaded unchecked.
TEST_F(DatafileCheckTest, DatafileIsOpenedByItsNameOnceAndLoadedFromTheBytesRead) {
    writeBytes(variantPath, built);
    system_call_trace::Trace trace = system_call_trace::traceSystemCalls("open,openat", [this] {
        DATAFILE* data;
        return loadCheckedDatafile(variantPath.c_str(), ASSET_COUNT, data) == DatafileLoad::Loaded
                   ? 0
                   : 1;
    });
    if (!trace.unavailable.empty()) {
        GTEST_SKIP() << trace.unavailable;
    }
    ASSERT_EQ(trace.exitCode, 0);
    int byName = 0, ofTheCopy = 0;
    for (const system_call_trace::SystemCall& call : trace.calls) {
        std::vector<std::string> paths = call.quoted();
        byName += !paths.empty() && paths[0] == variantPath;
        ofTheCopy += !paths.empty() && paths[0].starts_with("/proc/self/fd/");
    }
    EXPECT_EQ(byName, 1);
    EXPECT_EQ(ofTheCopy, 2) << "the check and the load each open the copy";
}

// The fuzz target's seeds are made here, without the password's cipher; a change to the fixture
// leaves the new seeds in the build tree to be committed.
TEST_F(DatafileCheckTest, DatafileFuzzSeedsAreMadeHere) {
    packfile_password(nullptr);
    struct Seed {
        const char* name;
        std::vector<datafile_fixture::Object> objects;
    };
    for (const Seed& seed : {Seed{"game-objects", datafile_fixture::gameObjects()},
                             Seed{"every-kind-of-object", everyKindOfObject()}}) {
        fs::path made = fs::path(KRAMBOLT_MADE_SEEDS) / seed.name;
        fs::path committed = fs::path(KRAMBOLT_DATAFILE_SEEDS) / seed.name;
        fs::create_directories(made.parent_path());
        ASSERT_TRUE(datafile_fixture::writeDatafile(
            made.string(), datafile_fixture::datafileStream(seed.objects)));
        EXPECT_TRUE(readBytes(committed) == readBytes(made))
            << "copy " << made << " to " << committed;
    }
}

} // namespace
