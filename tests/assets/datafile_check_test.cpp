#include "../support/file_faults.h"
#include "asset_use.h"
#include "datafile_bytes.h"
#include "datafile_check.h"
#include "datafile_fixture.h"
#include "media.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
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
// the load, not found, or loaded; or the loader died of a signal.
enum class Start { Damaged, NotFound, Loads, Crashed };

std::ostream& operator<<(std::ostream& out, Start start) {
    const char* const names[] = {"Damaged", "NotFound", "Loads", "Crashed"};
    return out << names[static_cast<int>(start)];
}

// The built datafile and damaged copies of it, checked under the game's password.
class DatafileCheckTest : public ::testing::Test {
protected:
    DatafileCheckTest() {
        packfile_password(KRAMBOLT_DATAFILE_PASSWORD);
        DatafileBytes stream;
        EXPECT_TRUE(readDatafileStream(KRAMBOLT_ASSETS_DAT, stream));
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

    // The check, then, for a file it lets through, the load in a child process.
    Start start(const Bytes& bytes) {
        switch (check(bytes)) {
        case DatafileCheck::Damaged:
            return Start::Damaged;
        case DatafileCheck::Unreadable:
            return Start::NotFound;
        case DatafileCheck::Whole:
            return load();
        }
        return Start::Crashed;
    }

    // The load and, when the file follows the table, the game's use of its objects.
    Start load() {
        pid_t child = fork();
        if (child == 0) {
            DATAFILE* data = load_datafile(variantPath.c_str());
            Start loaded = !data                    ? Start::NotFound
                           : useAsTheGameDoes(data) ? Start::Loads
                                                    : Start::Damaged;
            _exit(static_cast<int>(loaded));
        }
        int status = 0;
        if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
            return Start::Crashed;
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

std::vector<MadeDatafile> madeDatafiles() {
    using datafile_fixture::bitmapData;
    using datafile_fixture::Bytes;
    using datafile_fixture::GlyphRange;
    const int32_t endMark = DAT_END;
    const GlyphRange mono{true, ' ', 'Z', 8, 8};
    const GlyphRange monoMore{true, 'a', 'z', 8, 8};
    const GlyphRange colour{false, 'a', 'z', 8, 8};
    const Bytes rleHeader = {0, 8, 0, 2, 0, 2, 0, 0, 0, 4, 0, 0, 0, 0};
    return {
        {"the game's objects", datafile_fixture::gameObjects(), Start::Loads},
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
