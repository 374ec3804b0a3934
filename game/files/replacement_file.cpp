#include "replacement_file.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Short, so that any file name the directory can hold can be replaced.
const char* const namePattern = "/.krambolt-XXXXXX";

} // namespace

ReplacementFile::ReplacementFile(const std::string& directory)
    : directory(directory), path(directory + namePattern), file(mkstemp(path.data())),
      created(file.isOpen()) {}

ReplacementFile::~ReplacementFile() {
    file.close();
    if (created && !committed) {
        ::unlink(path.c_str());
    }
}

bool ReplacementFile::takeOwnerOf(const struct stat& old) {
    struct stat own;
    if (!created || fstat(file.fd, &own) != 0) {
        return false;
    }
    return (own.st_uid == old.st_uid && own.st_gid == old.st_gid) ||
           fchown(file.fd, old.st_uid, old.st_gid) == 0;
}

bool ReplacementFile::write(const uint8_t* data, size_t size, mode_t mode) {
    // The mode comes after the owner: a change of owner clears the set-user and set-group bits.
    return created && writeFromStart(file.fd, data, size) && fchmod(file.fd, mode) == 0 &&
           fsync(file.fd) == 0 && file.close();
}

bool ReplacementFile::replace(const std::string& target) {
    committed = created && std::rename(path.c_str(), target.c_str()) == 0;
    return committed && flushDirectory();
}

bool ReplacementFile::flushDirectory() const {
    FileHandle handle(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!handle.isOpen()) {
        return true; // a directory that cannot be read cannot be flushed; the rename stands
    }
    // Some file systems flush directories on their own and refuse the request.
    return fsync(handle.fd) == 0 || errno == EINVAL;
}
