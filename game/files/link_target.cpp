#include "link_target.h"

#include <cerrno>
#include <climits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// As many links as the kernel itself follows in one path.
constexpr int maxLinks = 40;

// What the link at path holds, resolved against the link's directory when it is relative.
bool readLink(const std::string& path, std::string& next) {
    char text[PATH_MAX];
    ssize_t length = ::readlink(path.c_str(), text, sizeof text);
    if (length <= 0 || static_cast<size_t>(length) == sizeof text) {
        return false;
    }
    std::string held(text, static_cast<size_t>(length));
    next = held.front() == '/' ? held : directoryOf(path) + "/" + held;
    return true;
}

} // namespace

std::string directoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool finalLinkTarget(const std::string& path, std::string& target) {
    std::string name = path;
    for (int links = 0; links <= maxLinks; ++links) {
        struct stat status;
        if (::lstat(name.c_str(), &status) != 0) {
            if (errno != ENOENT) {
                return false;
            }
            target = name; // nothing there yet: this is the file to create
            return true;
        }
        if (!S_ISLNK(status.st_mode)) {
            target = name;
            return true;
        }
        if (!readLink(name, name)) {
            return false;
        }
    }
    return false;
}
