#include "in_place_write.h"

#include "file_handle.h"

#include <unistd.h>
#include <vector>

namespace {

bool holdExactly(int fd, const uint8_t* data, size_t size) {
    return writeFromStart(fd, data, size) && ::ftruncate(fd, static_cast<off_t>(size)) == 0 &&
           ::fsync(fd) == 0;
}

// Every step is tried even when one before it fails: each puts back what it can.
void restore(int fd, const std::vector<uint8_t>& previous) {
    writeFromStart(fd, previous.data(), previous.size());
    [[maybe_unused]] bool cut = ::ftruncate(fd, static_cast<off_t>(previous.size())) == 0;
    ::fsync(fd);
}

} // namespace

bool overwriteInPlace(int fd, const uint8_t* data, size_t size) {
    std::vector<uint8_t> previous;
    if (!readWhole(fd, previous)) {
        return false; // without the old contents a failure could not be undone
    }
    if (holdExactly(fd, data, size)) {
        return true;
    }
    restore(fd, previous);
    return false;
}
