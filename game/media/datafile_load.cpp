#include "datafile_load.h"

#include "bounded_read.h"
#include "datafile_check.h"
#include "file_handle.h"
#include "open_without_waiting.h"
#include "sealed_memory_file.h"

#include <cstdint>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <vector>

namespace {

// The file's bytes in a sealed memory file, which Allegro's loader, reading only by name, opens
// in place of the file: a change to the file after this read cannot reach the loader. Loaded
// once copied.
DatafileLoad copyToMemory(const char* path, std::unique_ptr<SealedMemoryFile>& copy) {
    struct stat status;
    FileHandle file(openWithoutWaiting(path, O_RDONLY, status));
    if (!file.isOpen() || !S_ISREG(status.st_mode)) {
        return DatafileLoad::NotFound;
    }
    std::vector<uint8_t> bytes;
    switch (readAtMost(file.fd, maxDatafileBytes, bytes)) {
    case BoundedRead::Failed:
        return DatafileLoad::NotFound;
    case BoundedRead::TooLong:
        return DatafileLoad::Damaged;
    case BoundedRead::Whole:
        break;
    }
    copy = std::make_unique<SealedMemoryFile>(bytes.data(), bytes.size());
    return copy->isMade() ? DatafileLoad::Loaded : DatafileLoad::NotFound;
}

} // namespace

DatafileLoad loadCheckedDatafile(const char* path, int minimumObjects, DATAFILE*& data) {
    data = nullptr;
    std::unique_ptr<SealedMemoryFile> copy;
    DatafileLoad copied = copyToMemory(path, copy);
    if (copied != DatafileLoad::Loaded) {
        return copied;
    }
    // Allegro's loader trusts every size in the file; a damaged one must not reach it.
    switch (checkDatafile(copy->path().c_str(), minimumObjects)) {
    case DatafileCheck::Unreadable:
        return DatafileLoad::NotFound;
    case DatafileCheck::Damaged:
        return DatafileLoad::Damaged;
    case DatafileCheck::Whole:
        break;
    }
    data = load_datafile(copy->path().c_str());
    return data ? DatafileLoad::Loaded : DatafileLoad::NotFound;
}
