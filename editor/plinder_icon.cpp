#include "plinder_icon.h"

// clang-format off
const char* const kPlinderIconXpm[] = {
    "16 16 6 1",
    ". c #000000",
    "Y c #FFD800",
    "R c #B83818",
    "r c #E86838",
    "G c #B0B0B0",
    "B c #8A5A2A",
    "................",
    ".....YY.........",
    ".....YY.....GGG.",
    "......Y....G..BG",
    "....YYYY..G..B..",
    "...Y.YY.Y...B...",
    "...Y.YY..YYB....",
    ".....YY....B....",
    ".....YYY..B.....",
    "....Y..Y..B.....",
    "....Y...Y.......",
    "...YY...YY......",
    "rrrrrrr.....rrr.",
    "RRRRRRR.....RRR.",
    "................",
    "RRR.rrrrrrr.rrrr",
};
// clang-format on
