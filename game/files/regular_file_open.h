#pragma once

// What opening a file for reading found.
enum class ReadOpening {
    Opened,     // a regular file, or a link to one
    Missing,    // no file that can be opened by that name
    NotRegular, // a FIFO, device, directory or socket
};

// Opens path for reading without waiting on anything: the open is non-blocking, so a FIFO
// without a writer or a device answers at once, and only a regular file is kept, blocking again
// for its reads. Sets fd to the open file, or to -1.
ReadOpening openRegularForReading(const char* path, int& fd);
