#pragma once

#include <array>
#include <cstdint>
#include <string>

// One level in its text form: optional ';' comment lines, then 32 lines of 32 cell characters.
// '.' Empty, '#' Brick, 'H' Ladder, '-' Rope, '$' Gold, 'P' PlayerStart, 'E' EnemyStart,
// '7'..'9' the values 7..9 and the hex digits 'A'..'F' or 'a'..'f' the values 10..15, except that
// 'E' is EnemyStart, so 14 is written 'e'.

using LevelCells = std::array<int8_t, 1024>; // cell (x, y) at index x * 32 + y

// The cell value of a level character, or -1 when the character names no cell.
int cellOfChar(char c);

struct LevelText {
    bool ok = false;
    LevelCells cells{};
    std::string error; // "file:line: what is wrong" when not ok
};

// Parses the text of one level; fileName only names it in the error.
LevelText parseLevelText(const std::string& fileName, const std::string& text);
