#include "link_target.h"

#include <cerrno>
#include <climits>
#include <optional>
#include <unistd.h>

namespace {

// As many links as the kernel follows in one lookup before it gives up.
constexpr int kMostLinks = 40;

// What the link at path points to; none when path is no link, or names nothing.
std::optional<std::string> linkContent(const std::string& path) {
    std::string content(PATH_MAX, '\0');
    ssize_t length = ::readlink(path.c_str(), content.data(), content.size());
    if (length < 0) {
        return std::nullopt;
    }
    content.resize(static_cast<std::size_t>(length));
    return content;
}

} // namespace

std::string directoryPart(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string linkTarget(const std::string& path) {
    std::string current = path;
    for (int followed = 0; followed <= kMostLinks; ++followed) {
        std::optional<std::string> content = linkContent(current);
        if (!content) {
            return current;
        }
        current = content->starts_with('/') ? *content : directoryPart(current) + *content;
    }
    errno = ELOOP;
    return {};
}
