/*
 * Builds data paths from KRAMBOLT_DATA_DIR and reads or writes whole files as bytes.
 */
#include "shipped_data.h"

#include <fstream>
#include <iterator>

std::string shippedDataPath(const char* name) {
    return std::string(KRAMBOLT_DATA_DIR) + "/" + name;
}

std::vector<std::uint8_t> readFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A stream that failed to open reads as an empty vector.
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in),
                                     std::istreambuf_iterator<char>());
}

bool writeFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Closing flushes, so the stream's state after it also covers the flush.
    out.close();
    return static_cast<bool>(out);
}
