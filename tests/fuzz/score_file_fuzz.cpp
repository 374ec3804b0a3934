// The reading and writing of "user.bin": any bytes give a table of ten entries whose names fit
// their field without a NUL, and tables survive a write and a read.
#include "fuzz_check.h"
#include "score_file.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// Builds the value from bytes[7] down to bytes[0], shifting each earlier byte in below, so
// bytes[0] is the lowest: 01 followed by seven zeros gives 1.
uint64_t littleEndian(const uint8_t* bytes) {
    uint64_t value = 0;
    for (int i = 7; i >= 0; --i) {
        value = value << 8 | bytes[i];
    }
    return value;
}

// What a name becomes once written and read: it ends at its first NUL and after 16 bytes.
std::string asStored(const std::string& name) {
    // find gives npos when there is no NUL, and min then keeps scoreNameMaxLength; "ab\0cd"
    // becomes "ab".
    return name.substr(0, std::min(name.find('\0'), scoreNameMaxLength));
}

bool sameTable(const ScoreTable& a, const ScoreTable& b) {
    for (int k = 0; k < scorePlaces; ++k) {
        if (a[k].score != b[k].score || a[k].name != b[k].name) {
            return false;
        }
    }
    return true;
}

// For each of the scorePlaces entries, first checks the name rules that hold whatever the input.
// Then it compares the entry with record k at k * scoreRecordSize: a record the input does not
// hold whole must equal defaultScoreEntry(k + 1), and a whole one must match its raw bytes.
void checkDecoded(const uint8_t* data, size_t size, const ScoreTable& table) {
    for (int k = 0; k < scorePlaces; ++k) {
        const ScoreEntry& entry = table[k];
        fuzzCheck(entry.name.size() <= scoreNameMaxLength, "a name has at most 16 characters");
        fuzzCheck(entry.name.find('\0') == std::string::npos, "a name holds no NUL");
        size_t offset = static_cast<size_t>(k) * scoreRecordSize;
        if (offset + scoreRecordSize > size) {
            ScoreEntry fallback = defaultScoreEntry(k + 1);
            fuzzCheck(entry.score == fallback.score && entry.name == fallback.name,
                      "a record the data does not hold whole is the default of its place");
            continue;
        }
        // Takes the whole field of scoreNameSize bytes, NULs included, so that asStored cuts it
        // exactly as the decoder should.
        std::string field(reinterpret_cast<const char*>(data + offset), scoreNameSize);
        fuzzCheck(entry.name == asStored(field), "a name is the bytes before the first NUL");
        fuzzCheck(entry.score == littleEndian(data + offset + scoreNameSize),
                  "a score is the little-endian value after the name field");
    }
}

// Checks each written record byte by byte: the name cut to scoreNameMaxLength, zero bytes to the
// end of the field, then the score. It assumes a name holds no NUL within its kept bytes, or
// memcmp would still compare the bytes after it.
void checkEncoded(const ScoreTable& table, const ScoreFileBytes& bytes) {
    for (int k = 0; k < scorePlaces; ++k) {
        const uint8_t* field = bytes.data() + static_cast<size_t>(k) * scoreRecordSize;
        size_t length = std::min(table[k].name.size(), scoreNameMaxLength);
        fuzzCheck(std::memcmp(field, table[k].name.data(), length) == 0,
                  "a written name field starts with the name, cut after 16 bytes");
        // Bytes from the cut length up to scoreNameSize must be zero, so that a short name leaves
        // nothing behind in its field.
        for (size_t i = length; i < scoreNameSize; ++i) {
            fuzzCheck(field[i] == 0, "a written name is followed by zero bytes to its field's end");
        }
        fuzzCheck(littleEndian(field + scoreNameSize) == table[k].score,
                  "a written score is little-endian");
    }
}

// A table of any names and scores, the names of any length and with any bytes.
ScoreTable tableFrom(const uint8_t* data, size_t size) {
    FuzzedDataProvider provider(data, size);
    ScoreTable table;
    for (ScoreEntry& entry : table) {
        // FuzzedDataProvider returns 0 and empty strings once its data runs out, so even an empty
        // input makes a full table.
        entry.score = provider.ConsumeIntegral<uint64_t>();
        // Up to 40 bytes, longer than a name field, so cutting after scoreNameMaxLength and at an
        // embedded NUL are both exercised.
        entry.name = provider.ConsumeRandomLengthString(40);
    }
    return table;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ScoreTable read = decodeScoreFile(data, size);
    checkDecoded(data, size, read);

    // A decoded table, once written, must read back equal to itself, and a second write must give
    // the same bytes, so one read is enough to reach a stable form.
    ScoreFileBytes written = encodeScoreFile(read);
    fuzzCheck(sameTable(decodeScoreFile(written.data(), written.size()), read),
              "a table read from a file survives a write and a read");
    fuzzCheck(encodeScoreFile(decodeScoreFile(written.data(), written.size())) == written,
              "a written file reads and writes back to the same bytes");

    // A second table drawn from the same bytes holds names that decoding never gives, longer than
    // the field or containing NULs, which tests the writer on its own.
    ScoreTable any = tableFrom(data, size);
    ScoreFileBytes anyWritten = encodeScoreFile(any);
    checkEncoded(any, anyWritten);
    ScoreTable back = decodeScoreFile(anyWritten.data(), anyWritten.size());
    for (int k = 0; k < scorePlaces; ++k) {
        fuzzCheck(back[k].score == any[k].score, "a score survives a write and a read");
        fuzzCheck(back[k].name == asStored(any[k].name),
                  "a name survives a write and a read, cut at a NUL and after 16 bytes");
    }
    return 0;
}
