// Numbers in a byte order: 16- and 32-bit numbers read from and written to the bytes at a place
// of a buffer, high byte first (network order: DNS, SNTP, Time, IPv4 and ICMP headers) or low
// byte first (the record database's files, the fields of our echo requests). The one way the
// program converts such numbers. The caller has checked that the two or four bytes lie within
// its buffer.
#pragma once

#include <cstdint>

inline std::uint16_t DecodeBig16(const std::uint8_t* at) {
    return static_cast<std::uint16_t>(at[0] << 8 | at[1]);
}

inline std::uint32_t DecodeBig32(const std::uint8_t* at) {
    return std::uint32_t{DecodeBig16(at)} << 16 | DecodeBig16(at + 2);
}

inline std::uint16_t DecodeLittle16(const std::uint8_t* at) {
    return static_cast<std::uint16_t>(at[0] | at[1] << 8);
}

inline std::uint32_t DecodeLittle32(const std::uint8_t* at) {
    return DecodeLittle16(at) | std::uint32_t{DecodeLittle16(at + 2)} << 16;
}

inline void EncodeBig16(std::uint8_t* at, std::uint16_t value) {
    at[0] = static_cast<std::uint8_t>(value >> 8);
    at[1] = static_cast<std::uint8_t>(value);
}

inline void EncodeBig32(std::uint8_t* at, std::uint32_t value) {
    EncodeBig16(at, static_cast<std::uint16_t>(value >> 16));
    EncodeBig16(at + 2, static_cast<std::uint16_t>(value));
}

inline void EncodeLittle16(std::uint8_t* at, std::uint16_t value) {
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}

inline void EncodeLittle32(std::uint8_t* at, std::uint32_t value) {
    EncodeLittle16(at, static_cast<std::uint16_t>(value));
    EncodeLittle16(at + 2, static_cast<std::uint16_t>(value >> 16));
}
