#pragma once
// The data files of the build ("assets.dat", "maps.bin") that the benchmarks run on.

#include <cstdint>
#include <string>
#include <vector>

// Path of a file of the build's data directory.
std::string shippedDataPath(const char* name);

// The whole content of a file; empty when it cannot be read.
std::vector<std::uint8_t> readFileBytes(const std::string& path);

// Writes bytes to a file of that path; false when any step fails.
bool writeFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
