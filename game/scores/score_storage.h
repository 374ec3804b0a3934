#pragma once

#include "score_file.h"

#include <string>

// Reads the table from the file at path, which must exist and be readable and writable; false,
// with the table untouched, when it cannot be opened so.
bool readScoreFile(const std::string& path, ScoreTable& table);

// Saves the table in the file that path finally names through its symbolic links, which stay
// as they are. A complete new file, with the old one's mode, owner and group, replaces it by a
// rename. Where that would lose what the user set up (another hard link, an owner or group
// this process cannot give, a directory that takes no new file) the old file is written over
// and, on a failure, given its old contents back. False when the file exists but cannot be
// opened for reading and writing, or when any step fails; the old file then keeps its contents.
bool writeScoreFile(const std::string& path, const ScoreTable& table);
