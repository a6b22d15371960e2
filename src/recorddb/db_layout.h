// The layout of a record database file. All numbers are little-endian; a
// position is a byte offset from the start of the file and 0 means "none".
//
//   file        = header, then table definitions, field definitions and records
//                 in any order, linked by positions
//   header      (16)  E0, own position 0 (4), version 1 (1), reserved 1 (1),
//                     table count (1), first table (4), last table (4)
//   table def   (97)  E1, own (4), next (4), previous (4), reserved (10),
//                     first field (4), last field (4), name (50, zero-terminated),
//                     record length incl. the record header (4), live records (4),
//                     first record (4), last record (4)
//   field def   (72)  marker (1, not examined; E2 here), own (4), next (4),
//                     previous (4), owning table (4), name (50, zero-terminated),
//                     flags (1, bit 0 = scrambled), length (4)
//   record      (record length)  E4 (F4 once deleted), own (4), next live (4),
//                     previous live (4), owning table (4), data length (4),
//                     then the field values in field order, each its field's length
//
// A number field holds a signed 32-bit value; a text field the text's bytes,
// zero-padded and cut to the field's length. Nothing in the file says which.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

inline constexpr std::uint32_t kDBHeaderSize = 16;
inline constexpr std::uint32_t kDBTableDefSize = 97;
inline constexpr std::uint32_t kDBFieldDefSize = 72;
inline constexpr std::uint32_t kDBRecordHeaderSize = 21;
inline constexpr std::size_t kDBNameSize = 50;

inline constexpr std::uint8_t kDBHeaderMarker = 0xE0;
inline constexpr std::uint8_t kDBTableMarker = 0xE1;
inline constexpr std::uint8_t kDBFieldMarker = 0xE2;
inline constexpr std::uint8_t kDBRecordMarker = 0xE4;
inline constexpr std::uint8_t kDBDeletedBit = 0x10;
inline constexpr std::uint8_t kDBFormatVersion = 1;
inline constexpr std::uint8_t kDBFieldScrambled = 0x01;

// The engine's limit: a table whose records are longer gets no record buffers
// (DBERROR_OUTOFMEMORY).
inline constexpr std::uint32_t kDBMaxRecordLength = 1u << 20;

// Offsets inside a record's header.
inline constexpr std::size_t kRecordOwn = 1;
inline constexpr std::size_t kRecordNext = 5;
inline constexpr std::size_t kRecordPrevious = 9;
inline constexpr std::size_t kRecordTable = 13;
inline constexpr std::size_t kRecordDataLength = 17;

std::uint32_t GetU32(std::span<const std::uint8_t> bytes, std::size_t offset);
void PutU32(std::span<std::uint8_t> bytes, std::size_t offset, std::uint32_t value);

using CDBName = std::array<std::uint8_t, kDBNameSize>;
// The name's bytes up to the first zero (all 50 when there is none).
std::string NameText(const CDBName& name);
// The text cut to 49 bytes, zero-padded.
CDBName MakeName(std::string_view text);

struct CDBHeader {
    std::uint8_t marker = kDBHeaderMarker;
    std::uint32_t own = 0;
    std::uint8_t version = kDBFormatVersion;
    std::uint8_t reserved = 1;
    std::uint8_t tableCount = 0;
    std::uint32_t firstTable = 0;
    std::uint32_t lastTable = 0;

    static CDBHeader Decode(std::span<const std::uint8_t, kDBHeaderSize> bytes);
    void Encode(std::span<std::uint8_t, kDBHeaderSize> bytes) const;
};

struct CDBTableDef {
    std::uint8_t marker = kDBTableMarker;
    std::uint32_t own = 0;
    std::uint32_t next = 0;
    std::uint32_t previous = 0;
    std::array<std::uint8_t, 10> reserved{};
    std::uint32_t firstField = 0;
    std::uint32_t lastField = 0;
    CDBName name{};
    std::uint32_t recordLength = 0;
    std::uint32_t recordCount = 0;
    std::uint32_t firstRecord = 0;
    std::uint32_t lastRecord = 0;

    static CDBTableDef Decode(std::span<const std::uint8_t, kDBTableDefSize> bytes);
    void Encode(std::span<std::uint8_t, kDBTableDefSize> bytes) const;
};

struct CDBFieldDef {
    std::uint8_t marker = kDBFieldMarker;
    std::uint32_t own = 0;
    std::uint32_t next = 0;
    std::uint32_t previous = 0;
    std::uint32_t table = 0;
    CDBName name{};
    std::uint8_t flags = 0;
    std::uint32_t length = 0;

    static CDBFieldDef Decode(std::span<const std::uint8_t, kDBFieldDefSize> bytes);
    void Encode(std::span<std::uint8_t, kDBFieldDefSize> bytes) const;
};

// Scrambles (or unscrambles: the operation is its own inverse) the bytes of one
// field value of the given field length in place.
void ScrambleField(std::span<std::uint8_t> value, std::uint32_t fieldLength);
