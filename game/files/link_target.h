#pragma once

#include <string>

// The file that path finally names: symbolic links are followed, each relative one from its
// own directory, until a name that is no link; a link whose file does not exist names the
// file to create. False, with target untouched, for a loop of links or a name that cannot be
// looked at.
bool finalLinkTarget(const std::string& path, std::string& target);

// The directory that holds the file at path: "." for a bare name.
std::string directoryOf(const std::string& path);
