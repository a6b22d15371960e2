/*
 * Translates between the packed bytes of a database file and the structs that describe them, and
 * scrambles field values. Each Encode writes at the offsets its Decode reads, so the two must
 * change together. The decoders take whatever bytes they are given: markers, versions and
 * positions go into the struct unchecked, and judging them is left to the caller.
 */
#include "recorddb/db_layout.h"

#include <algorithm>

#include "platform/byte_order.h"

namespace {

// The scramble table: a constant of the program, the same for every field and
// every file (only the low 8 bits of each entry take part). Its values come from
// a fixed linear congruential sequence; a file written with other values cannot
// be read back.
constexpr std::array<std::uint8_t, 256> MakeScrambleTable() {
    std::array<std::uint8_t, 256> table{};
    std::uint32_t state = 0x2F6B1C35u;
    for (std::uint8_t& entry : table) {
        // Unsigned arithmetic wraps modulo 2^32, which the sequence relies on; bits 16 to 23 of
        // each state become the entry.
        state = state * 1103515245u + 12345u;
        entry = static_cast<std::uint8_t>(state >> 16);
    }
    return table;
}

constexpr std::array<std::uint8_t, 256> kScrambleTable = MakeScrambleTable();

}  // namespace

// There is no bounds check: offset + 4 must not exceed bytes.size().
std::uint32_t GetU32(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return DecodeLittle32(&bytes[offset]);
}

void PutU32(std::span<std::uint8_t> bytes, std::size_t offset, std::uint32_t value) {
    EncodeLittle32(&bytes[offset], value);
}

std::string NameText(const CDBName& name) {
    auto end = std::find(name.begin(), name.end(), 0);
    return std::string(name.begin(), end);
}

CDBName MakeName(std::string_view text) {
    // Starting from zeros and copying at most 49 bytes leaves the last byte zero, so a 60-byte
    // text keeps 49 bytes and a terminator.
    CDBName name{};
    std::copy_n(text.begin(), std::min(text.size(), kDBNameSize - 1), name.begin());
    return name;
}

CDBHeader CDBHeader::Decode(std::span<const std::uint8_t, kDBHeaderSize> bytes) {
    // Values go to members by position, so this order must follow the declaration of CDBHeader.
    return {bytes[0], GetU32(bytes, 1), bytes[5],         bytes[6],
            bytes[7], GetU32(bytes, 8), GetU32(bytes, 12)};
}

void CDBHeader::Encode(std::span<std::uint8_t, kDBHeaderSize> bytes) const {
    bytes[0] = marker;
    PutU32(bytes, 1, own);
    bytes[5] = version;
    bytes[6] = reserved;
    bytes[7] = tableCount;
    PutU32(bytes, 8, firstTable);
    PutU32(bytes, 12, lastTable);
}

CDBTableDef CDBTableDef::Decode(std::span<const std::uint8_t, kDBTableDefSize> bytes) {
    CDBTableDef def;
    def.marker = bytes[0];
    def.own = GetU32(bytes, 1);
    def.next = GetU32(bytes, 5);
    def.previous = GetU32(bytes, 9);
    // Keeping the reserved bytes, and below all 50 name bytes including those after the zero,
    // makes decoding and encoding give back the same 97 bytes.
    std::copy_n(bytes.begin() + 13, def.reserved.size(), def.reserved.begin());
    def.firstField = GetU32(bytes, 23);
    def.lastField = GetU32(bytes, 27);
    std::copy_n(bytes.begin() + 31, kDBNameSize, def.name.begin());
    def.recordLength = GetU32(bytes, 81);
    def.recordCount = GetU32(bytes, 85);
    def.firstRecord = GetU32(bytes, 89);
    def.lastRecord = GetU32(bytes, 93);
    return def;
}

void CDBTableDef::Encode(std::span<std::uint8_t, kDBTableDefSize> bytes) const {
    bytes[0] = marker;
    PutU32(bytes, 1, own);
    PutU32(bytes, 5, next);
    PutU32(bytes, 9, previous);
    std::copy(reserved.begin(), reserved.end(), bytes.begin() + 13);
    PutU32(bytes, 23, firstField);
    PutU32(bytes, 27, lastField);
    std::copy(name.begin(), name.end(), bytes.begin() + 31);
    PutU32(bytes, 81, recordLength);
    PutU32(bytes, 85, recordCount);
    PutU32(bytes, 89, firstRecord);
    PutU32(bytes, 93, lastRecord);
}

CDBFieldDef CDBFieldDef::Decode(std::span<const std::uint8_t, kDBFieldDefSize> bytes) {
    CDBFieldDef def;
    def.marker = bytes[0];
    def.own = GetU32(bytes, 1);
    def.next = GetU32(bytes, 5);
    def.previous = GetU32(bytes, 9);
    def.table = GetU32(bytes, 13);
    std::copy_n(bytes.begin() + 17, kDBNameSize, def.name.begin());
    def.flags = bytes[67];
    def.length = GetU32(bytes, 68);
    return def;
}

void CDBFieldDef::Encode(std::span<std::uint8_t, kDBFieldDefSize> bytes) const {
    bytes[0] = marker;
    PutU32(bytes, 1, own);
    PutU32(bytes, 5, next);
    PutU32(bytes, 9, previous);
    PutU32(bytes, 13, table);
    std::copy(name.begin(), name.end(), bytes.begin() + 17);
    bytes[67] = flags;
    PutU32(bytes, 68, length);
}

void ScrambleField(std::span<std::uint8_t> value, std::uint32_t fieldLength) {
    // The length picks one table entry that is mixed into every byte, so a value can only be read
    // back with the field length it was written with. With length 6 the first byte's combined key
    // is 0xD2: 'a' (0x61) becomes 0xB3, and a zero padding byte there becomes 0xD2 itself.
    const std::uint8_t lengthKey = kScrambleTable[fieldLength % 256];
    for (std::size_t i = 0; i < value.size(); ++i) {
        value[i] ^= kScrambleTable[i % 256] ^ lengthKey;
    }
}
