#pragma once

#include <string>

// The file that a path finally names: symbolic links are followed one by one, a relative one
// from the directory that holds the link, so that saving through a link replaces the file it
// points to and keeps the link. A dangling link gives the name it points to, which is the file
// to create. Empty, with errno ELOOP, when the links go round in a circle.
std::string linkTarget(const std::string& path);

// The directory part of a path, with its closing slash; empty for a bare name.
std::string directoryPart(const std::string& path);
