/*
 * Tests the score file coding. A table has scorePlaces entries, and each record is a name field of
 * scoreNameSize bytes followed by an 8-byte little-endian score. The score's low byte at offset 17
 * fixes the name field at 17 bytes, so a record takes 25. record() builds one record's bytes
 * without the encoder, so the tests can compare raw layouts and hand-build files to decode.
 */
#include "score_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The name bytes are padded with NUL, or cut, to the field size, then the score is written low
// byte first.
std::vector<uint8_t> record(const std::string& nameField, uint64_t score) {
    std::vector<uint8_t> bytes(nameField.begin(), nameField.end());
    bytes.resize(scoreNameSize, 0);
    for (int i = 0; i < 8; ++i) {
        bytes.push_back(static_cast<uint8_t>(score >> (8 * i)));
    }
    return bytes;
}

ScoreTable roundTrip(const ScoreTable& table) {
    ScoreFileBytes bytes = encodeScoreFile(table);
    return decodeScoreFile(bytes.data(), bytes.size());
}

// 0x0102030405060708 puts its low byte 0x08 at offset 17 and its high byte 0x01 at offset 24.
// UINT64_MAX at place 9 must survive a round trip.
TEST(ScoreFile, ScoreIsLittleEndianAtOffset17) {
    ScoreTable table;
    table[0] = {0x0102030405060708u, "a"};
    table[9] = {UINT64_MAX, "z"};
    ScoreFileBytes bytes = encodeScoreFile(table);
    std::vector<uint8_t> first(bytes.begin(), bytes.begin() + scoreRecordSize);
    EXPECT_EQ(first, record("a", 0x0102030405060708u));
    EXPECT_EQ(first[17], 0x08);
    EXPECT_EQ(first[24], 0x01);
    EXPECT_EQ(roundTrip(table)[9].score, UINT64_MAX);
}

// An empty name encodes as a field of only NUL bytes.
TEST(ScoreFile, SixteenCharacterAndEmptyNamesRoundTrip) {
    ScoreTable table;
    table[3].name = "0123456789abcdef";
    table[4].name = "";
    table[5].name = "\xff\x01 \n~"; // any byte but NUL is a name byte
    ScoreFileBytes bytes = encodeScoreFile(table);
    std::vector<uint8_t> emptyField(bytes.begin() + 4 * scoreRecordSize,
                                    bytes.begin() + 4 * scoreRecordSize + scoreNameSize);
    EXPECT_EQ(emptyField, std::vector<uint8_t>(scoreNameSize, 0));
    ScoreTable back = roundTrip(table);
    EXPECT_EQ(back[3].name, "0123456789abcdef");
    EXPECT_EQ(back[4].name, "");
    EXPECT_EQ(back[5].name, "\xff\x01 \n~");
}

// A 40-character name is stored as 16 characters with a NUL at offset 16, so it decodes as 16 x's.
TEST(ScoreFile, LongNameIsCutSoItsNulStaysInTheField) {
    ScoreTable table;
    table[0] = {7, std::string(40, 'x')};
    ScoreFileBytes bytes = encodeScoreFile(table);
    EXPECT_EQ(bytes[16], 0);
    ScoreTable back = decodeScoreFile(bytes.data(), bytes.size());
    EXPECT_EQ(back[0].name, std::string(16, 'x'));
    EXPECT_EQ(back[0].score, 7u);
}

// Each 17-byte field is filled with letters and no NUL, and only the first 16 are read as the
// name.
TEST(ScoreFile, NameFieldWithoutNulGivesItsFirstSixteenBytes) {
    std::vector<uint8_t> bytes;
    for (int k = 0; k < scorePlaces; ++k) {
        std::vector<uint8_t> r = record("ABCDEFGHIJKLMNOPQ", 100u + k);
        bytes.insert(bytes.end(), r.begin(), r.end());
    }
    ScoreTable table = decodeScoreFile(bytes.data(), bytes.size());
    for (int k = 0; k < scorePlaces; ++k) {
        EXPECT_EQ(table[k].name, "ABCDEFGHIJKLMNOP");
        EXPECT_EQ(table[k].score, 100u + k);
    }
}

// The five name bytes include a NUL after "ab", and the file is padded to full size so only the
// name rule is tested.
TEST(ScoreFile, NameEndsAtTheFirstNul) {
    std::vector<uint8_t> bytes = record(std::string("ab\0cd", 5), 1);
    bytes.resize(scoreFileSize, 0);
    EXPECT_EQ(decodeScoreFile(bytes.data(), bytes.size())[0].name, "ab");
}

// Only whole 25-byte records are read. Sizes 0 and 24 give none, 25 gives one, 100 gives four and
// 249 gives nine. Each missing place k falls back to 250 * (10 - k), so table[0] defaults to 2500
// and table[9] to 250.
TEST(ScoreFile, ShortDataKeepsWholeRecordsAndDefaultsTheRest) {
    std::vector<uint8_t> full;
    for (int k = 0; k < scorePlaces; ++k) {
        std::vector<uint8_t> r = record("p" + std::to_string(k), 7000u + k);
        full.insert(full.end(), r.begin(), r.end());
    }
    for (size_t size : {0, 24, 25, 100, 249}) {
        SCOPED_TRACE(size);
        ScoreTable table = decodeScoreFile(full.data(), size);
        size_t whole = size / scoreRecordSize;
        for (int k = 0; k < scorePlaces; ++k) {
            ScoreEntry expected = static_cast<size_t>(k) < whole
                                      ? ScoreEntry{7000u + k, "p" + std::to_string(k)}
                                      : ScoreEntry{250u * (10 - k), "Krambolt"};
            EXPECT_EQ(table[k].score, expected.score) << "record " << k;
            EXPECT_EQ(table[k].name, expected.name) << "record " << k;
        }
    }
}

} // namespace
