// Turns the asset sources (text pixel art, glyphs, sound recipes, colours) into the picture,
// sound and font-script files that Allegro's "dat" tool packs into "assets.dat".
// Usage: krambolt_assets SOURCE_DIR OUTPUT_DIR

#include "font_source.h"
#include "palette_source.h"
#include "pixel_art.h"
#include "sound_source.h"

#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// File names become the object names in the datafile.
const char* const kSpriteFiles[kSpriteCount] = {
    "player_left_1.bmp",  "player_left_2.bmp",  "player_right_1.bmp", "player_right_2.bmp",
    "player_climb_1.bmp", "player_climb_2.bmp", "enemy_left_1.bmp",   "enemy_left_2.bmp",
    "enemy_right_1.bmp",  "enemy_right_2.bmp",
};
// Each name needs a recipe of the same name in sounds.txt, and is written as NAME.wav.
const char* const kSounds[] = {"death", "dig", "refill", "gold", "trapped"};
constexpr double kSoundPeak = 0.8;

// Main sets this before any writer runs, and every output path is built from it.
std::string outputDir;

// Any failed write ends the program with status 1 and names the path.
void require(bool ok, const std::string& what) {
    if (!ok) {
        std::fprintf(stderr, "krambolt_assets: cannot write %s\n", what.c_str());
        std::exit(1);
    }
}

// The bitmap is destroyed after saving, so callers give it up and must not use it again.
void saveBitmap(const std::string& name, BITMAP* bitmap, const PALETTE palette) {
    std::string path = outputDir + "/" + name;
    require(save_bmp(path.c_str(), bitmap, palette) == 0, path);
    destroy_bitmap(bitmap);
}

void writePictures(const std::string& sources, const PaletteSource& palette, PALETTE pal) {
    saveBitmap("tiles.bmp", loadTileSheet(sources + "/tiles.txt", palette), pal);
    auto sprites = loadSprites(sources + "/sprites.txt", palette);
    // Sprites[i] is saved under the i-th file name, so both must follow the same order.
    for (int i = 0; i < kSpriteCount; ++i) {
        saveBitmap(kSpriteFiles[i], sprites[i], pal);
    }
}

void writeFont(const std::string& sources, const PaletteSource& palette, PALETTE pal) {
    FontSource fontSource(sources + "/font.txt", palette);
    saveBitmap("font.bmp", fontSource.gridPicture(), pal);
    std::string script = outputDir + "/font.txt";
    std::FILE* out = std::fopen(script.c_str(), "w");
    // The script names the grid picture and the code range 1 to 255 that gridPicture lays out.
    require(out && std::fprintf(out, "font.bmp %d %d\n", kFirstCode, kLastCode) > 0 &&
                std::fclose(out) == 0,
            script);
    // dat takes a palette from any 8-bit picture; one black pixel carries it.
    BITMAP* carrier = create_bitmap_ex(8, 1, 1);
    clear_bitmap(carrier);
    saveBitmap("palette.bmp", carrier, pal);
}

void writeSounds(const std::string& sources) {
    std::string path = sources + "/sounds.txt";
    std::vector<SoundRecipe> recipes = loadSoundRecipes(path);
    for (const char* name : kSounds) {
        const SoundRecipe* found = nullptr;
        for (const SoundRecipe& recipe : recipes) {
            // Every recipe is scanned, so when names repeat, the last recipe with that name is
            // used.
            found = recipe.name == name ? &recipe : found;
        }
        if (!found || found->voices.empty()) {
            std::fprintf(stderr, "%s: needs the sound %s with voices\n", path.c_str(), name);
            std::exit(1);
        }
        std::string wav = outputDir + "/" + name + ".wav";
        require(writeWav(wav, synthesise(*found, kSoundPeak)), wav);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: krambolt_assets SOURCE_DIR OUTPUT_DIR\n");
        return 2;
    }
    std::string sources = argv[1];
    outputDir = argv[2];
    // SYSTEM_NONE starts Allegro without display or input, which is enough for bitmaps and files.
    if (install_allegro(SYSTEM_NONE, &errno, std::atexit) != 0) {
        std::fprintf(stderr, "krambolt_assets: Allegro cannot start\n");
        return 1;
    }
    // The palette is read first, because pictures and the font are parsed against its legend
    // characters.
    PaletteSource palette(sources + "/palette.txt");
    PALETTE pal;
    palette.fill(pal);
    writePictures(sources, palette, pal);
    writeFont(sources, palette, pal);
    writeSounds(sources);
    return 0;
}
