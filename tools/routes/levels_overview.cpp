// Renders every shipped level with the real tiles of "assets.dat" into one picture, small
// thumbnails in a grid, each labelled with its number, so that the set can be reviewed at a
// glance. Usage: levels_overview ASSETS_DAT LEVELS_DIR OUTPUT_BMP

#include "draw.h"
#include "headless_media.h"
#include "level_world.h"
#include "media.h"
#include "shipped_levels.h"

#include <allegro.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr int kThumb = 256; // half size: 8 pixels a cell
constexpr int kColumns = 6;
constexpr int kGap = 12;
constexpr int kLabel = 14;

void drawThumbnail(BITMAP* canvas, int index, const std::string& name) {
    int x = kGap + (index % kColumns) * (kThumb + kGap);
    int y = kGap + (index / kColumns) * (kThumb + kGap + kLabel);
    std::string label = std::to_string(index + 1) + "  " + name.substr(0, name.rfind('.'));
    textout_ex(canvas, font, label.c_str(), x, y, 0xFFFFFF, -1);
    stretch_blit(levelLayer, canvas, 0, 0, levelLayer->w, levelLayer->h, x, y + kLabel, kThumb,
                 kThumb);
    rect(canvas, x - 1, y + kLabel - 1, x + kThumb, y + kLabel + kThumb, 0x606060);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: levels_overview ASSETS_DAT LEVELS_DIR OUTPUT_BMP\n");
        return 2;
    }
    std::string output = std::filesystem::absolute(argv[3]).string();
    ShippedLevels shipped = readShippedLevels(argv[2]);
    if (!shipped.ok) {
        std::fprintf(stderr, "levels_overview: %s\n", shipped.error.c_str());
        return 1;
    }
    HeadlessMedia media(std::filesystem::absolute(argv[1]).string());
    if (!media.ok()) {
        std::fprintf(stderr, "levels_overview: %s\n", media.error().c_str());
        return 1;
    }
    int count = static_cast<int>(shipped.names.size());
    int rows = (count + kColumns - 1) / kColumns;
    BITMAP* canvas =
        create_bitmap(kGap + kColumns * (kThumb + kGap), kGap + rows * (kThumb + kGap + kLabel));
    clear_to_color(canvas, 0x303030);
    {
        LevelWorld world(shipped.mapFile);
        if (!world.ok()) {
            std::fprintf(stderr, "levels_overview: cannot set up the game headless\n");
            destroy_bitmap(canvas);
            return 1;
        }
        std::srand(1); // the same tile variants every time
        for (int i = 0; i < count; ++i) {
            // The game's own level start draws the map into the level layer.
            world.startLevel(i, false);
            drawThumbnail(canvas, i, shipped.names[static_cast<size_t>(i)]);
        }
    }
    int saved = save_bmp(output.c_str(), canvas, nullptr);
    destroy_bitmap(canvas);
    if (saved != 0) {
        std::fprintf(stderr, "levels_overview: cannot write %s\n", output.c_str());
        return 1;
    }
    return 0;
}
