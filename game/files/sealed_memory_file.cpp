#include "sealed_memory_file.h"

#include <fcntl.h>
#include <sys/mman.h>

SealedMemoryFile::SealedMemoryFile(const uint8_t* data, size_t size)
    : file(memfd_create("sealed", MFD_CLOEXEC | MFD_ALLOW_SEALING)) {
    if (!file.isOpen()) {
        return;
    }
    // Written whole, then closed to every change, even by another process of the same user.
    made =
        writeFromStart(file.fd, data, size) &&
        fcntl(file.fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL) == 0;
    name = "/proc/self/fd/" + std::to_string(file.fd);
}
