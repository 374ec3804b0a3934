#include "in_place_write.h"

#include "file_handle.h"

#include <algorithm>
#include <memory>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The new bytes reach the disk before the cut: the bytes past the new end are not kept, so the
// cut comes last and only its own flush can fail after it.
bool holdExactly(int fd, const uint8_t* data, size_t size) {
    return writeFromStart(fd, data, size) && ::fsync(fd) == 0 &&
           ::ftruncate(fd, static_cast<off_t>(size)) == 0 && ::fsync(fd) == 0;
}

// The part of the file that a write from its start changes, as it was before.
struct OverwrittenRange {
    std::unique_ptr<uint8_t[]> bytes;
    size_t size = 0;
    off_t fileLength = 0;
};

bool keep(int fd, size_t writeSize, OverwrittenRange& range) {
    struct stat status;
    if (::fstat(fd, &status) != 0) {
        return false;
    }
    range.fileLength = status.st_size;
    range.size = std::min(writeSize, static_cast<size_t>(status.st_size));
    range.bytes.reset(new (std::nothrow) uint8_t[range.size]);
    return range.bytes && readUpTo(fd, range.bytes.get(), range.size) == range.size;
}

// Every step is tried even when one before it fails: each puts back what it can.
void restore(int fd, const OverwrittenRange& range) {
    writeFromStart(fd, range.bytes.get(), range.size);
    [[maybe_unused]] bool cut = ::ftruncate(fd, range.fileLength) == 0;
    ::fsync(fd);
}

} // namespace

bool overwriteInPlace(int fd, const uint8_t* data, size_t size) {
    OverwrittenRange previous;
    if (!keep(fd, size, previous)) {
        return false; // without the old bytes a failure could not be undone
    }
    if (holdExactly(fd, data, size)) {
        return true;
    }
    restore(fd, previous);
    return false;
}
