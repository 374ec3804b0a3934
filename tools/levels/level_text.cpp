/*
 * Parses one 32 by 32 level written as text into cells, returning the first fault as a "file:line:
 * message" string. Each row's 32 characters are mapped by cellOfChar to values 0 to 15 and stored
 * column by column at x * 32 + y, the layout encodeRecord in level_pack.cpp reads. A level needs
 * exactly 32 rows and at least one 'P' start.
 */
#include "level_text.h"

#include <sstream>
#include <vector>

namespace {

constexpr int SIDE = 32;
constexpr int PLAYER_START = 5;

struct Line {
    int number;
    std::string text;
};

// Lines without their end (a '\r' before the '\n' included), numbered from 1.
std::vector<Line> splitLines(const std::string& text) {
    std::vector<Line> lines;
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back({number, line});
    }
    return lines;
}

std::string at(const std::string& fileName, int line, const std::string& message) {
    return fileName + ":" + std::to_string(line) + ": " + message;
}

} // namespace

// '.', '#', 'H', '-', '$', 'P' and 'E' give 0 to 6, digits '7' to '9' give themselves and hex
// letters of either case give 10 to 15; any other character, '0' to '6' included, gives -1.
int cellOfChar(char c) {
    switch (c) {
    case '.':
        return 0;
    case '#':
        return 1;
    case 'H':
        return 2;
    case '-':
        return 3;
    case '$':
        return 4;
    case 'P':
        return 5;
    case 'E':
        return 6;
    default:
        break;
    }
    if (c >= '7' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

LevelText parseLevelText(const std::string& fileName, const std::string& text) {
    LevelText level;
    std::vector<Line> lines = splitLines(text);
    size_t first = 0;
    // Empty and ';' lines are skipped only before the first row; after it every line is read as a
    // row.
    while (first < lines.size() && (lines[first].text.empty() || lines[first].text[0] == ';')) {
        ++first;
    }
    int y = 0;
    int lastLine = lines.empty() ? 1 : lines.back().number;
    bool hasStart = false;
    for (size_t i = first; i < lines.size(); ++i) {
        const Line& line = lines[i];
        // Once 32 rows are read, only empty lines may follow.
        if (y == SIDE) {
            if (!line.text.empty()) {
                level.error = at(fileName, line.number, "more than 32 rows");
                return level;
            }
            continue;
        }
        // The width is checked before the loop, so line.text[x] stays in range.
        if (line.text.size() != SIDE) {
            level.error = at(fileName, line.number,
                             "row of " + std::to_string(line.text.size()) + " cells, not 32");
            return level;
        }
        for (int x = 0; x < SIDE; ++x) {
            int cell = cellOfChar(line.text[x]);
            if (cell < 0) {
                level.error = at(fileName, line.number,
                                 "unknown cell character '" + std::string(1, line.text[x]) +
                                     "' in column " + std::to_string(x + 1));
                return level;
            }
            // At least one 'P' is required; more than one is accepted.
            hasStart = hasStart || cell == PLAYER_START;
            level.cells[x * SIDE + y] = static_cast<int8_t>(cell);
        }
        ++y;
    }
    if (y < SIDE) {
        level.error = at(fileName, lastLine, std::to_string(y) + " rows, not 32");
        return level;
    }
    if (!hasStart) {
        level.error = at(fileName, lastLine, "no player start 'P'");
        return level;
    }
    level.ok = true;
    return level;
}
