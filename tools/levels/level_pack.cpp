/*
 * Builds the map file from an order file: packLevels reads each named level through
 * parseLevelText, packs its cells into a 512-byte record and places records in order into a zeroed
 * 256-record buffer. The first failure stops packing and is returned in error with ok left false.
 * writeWholeFile stores a buffer through a temporary file, so the old file stays in place until
 * the new one is complete.
 */
#include "level_pack.h"

#include "level_text.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

constexpr int RECORD_BYTES = 512;
constexpr int RECORDS = 256;
constexpr int LEVELS_MAX = RECORDS - 1; // the game needs a record without a start to end its list

std::string directoryOf(const std::string& path) {
    // The trailing slash is kept, so "levels/order.txt" gives "levels/"; with no slash the names
    // are read relative to the working directory.
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Byte g * 32 + y holds cell (2g, y) in the high nibble and (2g + 1, y) in the low one.
void encodeRecord(const LevelCells& cells, uint8_t* record) {
    // 16 column pairs times 32 rows make the 512 bytes; cells are indexed x * 32 + y. For k = 37,
    // g = 1 and y = 5, so cells (2, 5) and (3, 5) share the byte. Each cell must fit in 4 bits.
    for (int k = 0; k < RECORD_BYTES; ++k) {
        int g = k / 32;
        int y = k % 32;
        int even = cells[(2 * g) * 32 + y];
        int odd = cells[(2 * g + 1) * 32 + y];
        record[k] = static_cast<uint8_t>(even << 4 | odd);
    }
}

} // namespace

LevelPack packLevels(const std::string& orderPath) {
    LevelPack pack;
    std::string order;
    if (!readWholeText(orderPath, order)) {
        pack.error = orderPath + ": cannot be read";
        return pack;
    }
    // Zeroing first leaves every record after the last level zero.
    pack.bytes.assign(static_cast<size_t>(RECORD_BYTES) * RECORDS, 0);
    std::istringstream lines(order);
    std::string name;
    // number counts skipped lines too, so messages point at the real line.
    for (int number = 1; std::getline(lines, name); ++number) {
        if (!name.empty() && name.back() == '\r') {
            name.pop_back();
        }
        if (name.empty() || name[0] == ';') {
            continue;
        }
        std::string where = orderPath + ":" + std::to_string(number) + ": ";
        // Checked before the next level is read, so a 256th name fails even when its file is fine.
        if (pack.levelCount == LEVELS_MAX) {
            pack.error = where + "more than 255 levels";
            return pack;
        }
        std::string path = directoryOf(orderPath) + name;
        std::string text;
        if (!readWholeText(path, text)) {
            pack.error = where + "level file " + path + " cannot be read";
            return pack;
        }
        LevelText level = parseLevelText(path, text);
        if (!level.ok) {
            pack.error = level.error;
            return pack;
        }
        encodeRecord(level.cells, pack.bytes.data() + pack.levelCount * RECORD_BYTES);
        ++pack.levelCount;
    }
    if (pack.levelCount == 0) {
        pack.error = orderPath + ": names no level";
        return pack;
    }
    pack.ok = true;
    return pack;
}

bool readWholeText(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream content;
    content << in.rdbuf();
    text = content.str();
    return !in.bad();
}

std::string writeWholeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::string temporary = path + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) {
        return temporary + ": cannot be created";
    }
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Buffered data may only fail at flush or close, so both are checked; on failure path itself
    // is untouched.
    written = std::fflush(file) == 0 && written;
    written = std::fclose(file) == 0 && written;
    if (!written) {
        std::remove(temporary.c_str());
        return temporary + ": cannot be written";
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return path + ": cannot be replaced";
    }
    return std::string();
}
