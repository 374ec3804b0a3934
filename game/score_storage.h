#pragma once

#include "score_file.h"

#include <string>

// Reads the table from the file at path, which must exist and be writable; false, with the
// table untouched, when it cannot be opened for reading and writing.
bool readScoreFile(const std::string& path, ScoreTable& table);

// Replaces the file at path by a complete new one holding the table. False when the file exists
// but cannot be opened for writing, or when any step of the replacement fails; the old file is
// then left exactly as it was.
bool writeScoreFile(const std::string& path, const ScoreTable& table);
