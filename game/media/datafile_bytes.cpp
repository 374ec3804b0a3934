/*
 * Reads datafile bytes through Allegro's own packfile code. readDatafileStream reads a file's
 * whole stream through pack_fopen, stopping near a limit. unpackObject wraps bytes already in
 * memory in a read-only packfile vtable so that lzss_read can unpack them. The span functions
 * share one MemorySpan cursor; writes fail and errors are never reported.
 */
#include "datafile_bytes.h"

#include <allegro.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr long blockSize = 4096;

// Bytes in memory as an Allegro packfile, for the LZSS reader, which reads only packfiles.
struct MemorySpan {
    const uint8_t* data;
    size_t size;
    size_t at;
};

MemorySpan& spanOf(void* userdata) {
    return *static_cast<MemorySpan*>(userdata);
}

int spanClose(void*) {
    return 0;
}

int spanGetc(void* userdata) {
    MemorySpan& span = spanOf(userdata);
    // At the end this returns EOF and leaves the cursor where it is.
    return span.at < span.size ? span.data[span.at++] : EOF;
}

int spanUngetc(int c, void* userdata) {
    MemorySpan& span = spanOf(userdata);
    // Only the cursor steps back; c is not stored, so the next read gives the span's own byte
    // again.
    if (span.at == 0) {
        return EOF;
    }
    --span.at;
    return c;
}

long spanFread(void* p, long n, void* userdata) {
    MemorySpan& span = spanOf(userdata);
    // A request past the end copies only what is left: at 4090 of 4096, asking for 4096 gives 6.
    size_t count = std::min(static_cast<size_t>(n), span.size - span.at);
    std::memcpy(p, span.data + span.at, count);
    span.at += count;
    return static_cast<long>(count);
}

int spanPutc(int, void*) {
    return EOF;
}

long spanFwrite(const void*, long, void*) {
    return 0;
}

int spanFseek(void* userdata, int offset) {
    MemorySpan& span = spanOf(userdata);
    // Seeks are relative to the cursor, forward only, and never past the end.
    if (offset < 0 || static_cast<size_t>(offset) > span.size - span.at) {
        return -1;
    }
    span.at += static_cast<size_t>(offset);
    return 0;
}

int spanFeof(void* userdata) {
    MemorySpan& span = spanOf(userdata);
    return span.at >= span.size;
}

int spanFerror(void*) {
    return 0;
}

const PACKFILE_VTABLE spanVtable = {spanClose,  spanGetc,  spanUngetc, spanFread, spanPutc,
                                    spanFwrite, spanFseek, spanFeof,   spanFerror};

// Reads the stream to its end or past limit; a size read from a damaged file never decides an
// allocation.
void readToEnd(PACKFILE* file, size_t limit, DatafileBytes& stream) {
    uint8_t block[blockSize];
    long n;
    // The size is checked before each read, so the stream can end up to one block past limit, and
    // the caller can tell it is too long.
    while (stream.size() <= limit && (n = pack_fread(block, blockSize, file)) > 0) {
        stream.insert(stream.end(), block, block + n);
    }
}

bool unpackFrom(PACKFILE* file, LZSS_UNPACK_DATA* state, size_t size, DatafileBytes& object) {
    uint8_t block[blockSize];
    while (object.size() < size) {
        // want never exceeds what is still missing, so the object ends at exactly size bytes.
        int want = static_cast<int>(std::min(size - object.size(), static_cast<size_t>(blockSize)));
        int got = lzss_read(file, state, want, block);
        // Zero or less means the packed bytes ran out before size bytes came out.
        if (got <= 0) {
            return false;
        }
        object.insert(object.end(), block, block + got);
    }
    return true;
}

} // namespace

bool readDatafileStream(const char* path, size_t limit, DatafileBytes& stream) {
    PACKFILE* file = pack_fopen(path, F_READ_PACKED);
    if (!file) {
        return false;
    }
    // The stream is cleared only after the open succeeds, so on false the caller's bytes stay as
    // they were.
    stream.clear();
    readToEnd(file, limit, stream);
    pack_fclose(file);
    return true;
}

bool unpackObject(const uint8_t* packed, size_t packedSize, size_t size, DatafileBytes& object) {
    MemorySpan span{packed, packedSize, 0};
    PACKFILE* file = pack_fopen_vtable(&spanVtable, &span);
    LZSS_UNPACK_DATA* state = create_lzss_unpack_data();
    object.clear();
    // span.at == packedSize requires every packed byte to be used, so trailing bytes make the
    // result false; object may then hold a partial unpacking.
    bool whole = file && state && unpackFrom(file, state, size, object) && span.at == packedSize;
    if (state) {
        free_lzss_unpack_data(state);
    }
    if (file) {
        pack_fclose(file);
    }
    return whole;
}
