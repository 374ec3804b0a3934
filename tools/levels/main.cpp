// Build-time packer: pack_levels ORDER_FILE OUTPUT writes the map file of the levels that the
// order file names.

#include "level_pack.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: pack_levels ORDER_FILE OUTPUT\n");
        return 2;
    }
    LevelPack pack = packLevels(argv[1]);
    if (!pack.ok) {
        std::fprintf(stderr, "pack_levels: %s\n", pack.error.c_str());
        return 1;
    }
    std::string failure = writeWholeFile(argv[2], pack.bytes);
    if (!failure.empty()) {
        std::fprintf(stderr, "pack_levels: %s\n", failure.c_str());
        return 1;
    }
    return 0;
}
