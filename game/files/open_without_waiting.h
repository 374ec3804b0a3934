#pragma once

#include <sys/stat.h>

// Opens path with flags (O_RDONLY or O_RDWR; O_NOCTTY and O_CLOEXEC are added) so that the open
// itself never waits: a FIFO without a writer opens at once and reads as at its end, and a device
// does not wait at its open. status then describes what was opened. A regular file or a FIFO
// then blocks again for its reads, so that a pipe a writer feeds is read as far as the writer
// goes; anything else keeps non-blocking reads, which fail (EAGAIN) where they would wait for a
// device. Returns the descriptor, or -1 with errno set (a socket, for one, cannot be opened).
int openWithoutWaiting(const char* path, int flags, struct stat& status);
