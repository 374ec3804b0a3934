// The asset tool refuses a faulty source with a message naming the file, so that an edit
// that breaks the art stops the build instead of packing a damaged "assets.dat".

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A fault replaces the first occurrence of before with after in file. The tool's standard error
// must then contain message.
struct SourceFault {
    const char* name;
    const char* file;
    const char* before;
    const char* after;
    const char* message;
};

// Each before text must still occur in the real sources, or the test stops at its ASSERT instead
// of passing. An empty after deletes the text, as in ColourMissing.
const SourceFault kFaults[] = {
    {"TileKindOutOfRange", "tiles.txt", "kind 4 gold", "kind 44 gold", "tiles.txt:"},
    {"TileRowShort", "tiles.txt", "RRRRRRRRRRRRRRRm RRRR", "RRRRRRRRRRRRRRR RRRR",
     "64 pixels wide"},
    {"SpriteMissing", "sprites.txt", "mirror 9 10 of 7 8", "# no mirror", "sprite 9 is missing"},
    {"UnknownAccent", "font.txt", "compose 0xC9 0x45 acute-cap", "compose 0xC9 0x45 acute-hat",
     "unknown accent acute-hat"},
    {"UnknownWave", "sounds.txt", "wave=noise from=9000", "wave=hiss from=9000",
     "unknown wave hiss"},
    {"ColourMissing", "palette.txt", "colour r  a4442c  brick\n", "", "colour not in palette: r"},
};

// A file that cannot be opened gives an empty string.
std::string readAll(const fs::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class SourceFaultTest : public ::testing::TestWithParam<SourceFault> {
protected:
    void SetUp() override {
        // The process ID keeps concurrently running test processes apart. The directory is cleared
        // first so old output cannot satisfy the checks.
        work = fs::path(::testing::TempDir()) / ("asset_fault_" + std::to_string(getpid()));
        fs::remove_all(work);
        fs::create_directories(work / "out");
        // The edit is made on a copy, so the sources that TheUntouchedSourcesPass reads stay
        // intact.
        fs::copy(KRAMBOLT_ASSET_SOURCES, work / "sources");
    }
    void TearDown() override { fs::remove_all(work); }

    fs::path work;
};

TEST_P(SourceFaultTest, StopsTheToolWithAMessage) {
    const SourceFault& fault = GetParam();
    fs::path source = work / "sources" / fault.file;
    std::string text = readAll(source);
    std::string::size_type at = text.find(fault.before);
    ASSERT_NE(at, std::string::npos) << "the source no longer holds: " << fault.before;
    text.replace(at, std::string(fault.before).size(), fault.after);
    // Writes the edited text back over the copied file.
    std::ofstream(source) << text;

    // Paths are quoted for the shell, and standard error goes to errors.txt for the message check.
    std::string command = std::string("\"") + KRAMBOLT_ASSETS_TOOL + "\" \"" +
                          (work / "sources").string() + "\" \"" + (work / "out").string() +
                          "\" 2> \"" + (work / "errors.txt").string() + "\"";
    // Any non-zero status from std::system counts as the tool refusing the source.
    EXPECT_NE(std::system(command.c_str()), 0);
    EXPECT_NE(readAll(work / "errors.txt").find(fault.message), std::string::npos)
        << readAll(work / "errors.txt");
}

// The unedited sources must build and produce output, so each failure in the cases above is due to
// its edit alone.
TEST(SourceFault, TheUntouchedSourcesPass) {
    fs::path out = fs::path(::testing::TempDir()) / ("asset_clean_" + std::to_string(getpid()));
    fs::create_directories(out);
    std::string command = std::string("\"") + KRAMBOLT_ASSETS_TOOL + "\" \"" +
                          KRAMBOLT_ASSET_SOURCES + "\" \"" + out.string() + "\"";
    EXPECT_EQ(std::system(command.c_str()), 0);
    EXPECT_TRUE(fs::exists(out / "tiles.bmp"));
    EXPECT_TRUE(fs::exists(out / "font.txt"));
    fs::remove_all(out);
}

// Names each instance after its fault, for example
// Sources/SourceFaultTest.StopsTheToolWithAMessage/UnknownWave.
INSTANTIATE_TEST_SUITE_P(Sources, SourceFaultTest, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
