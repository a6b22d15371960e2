// CIPAddress: a four-octet IPv4 value a.b.c.d, as address ranges are walked: set from dotted
// text, compared, incremented with carry and formatted.
#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

class CIPAddress {
public:
    CIPAddress() = default;
    CIPAddress(std::uint8_t first, std::uint8_t second, std::uint8_t third, std::uint8_t fourth)
        : a(first), b(second), c(third), d(fourth) {}

    // Converts text by the rules of inet_addr ("10.1", hexadecimal and octal parts are
    // addresses too). False, leaving the value as it was, for text that is no address, that
    // holds a NUL, or that names 255.255.255.255 (which inet_addr cannot tell from failure).
    bool SetFromText(std::string_view text);

    // Ordered as the 32-bit numbers are: octet by octet from the first.
    auto operator<=>(const CIPAddress& other) const = default;

    // Adds one as a 32-bit big-endian number; 255.255.255.255 becomes 0.0.0.0.
    void Increment();

    // "a.b.c.d" in decimal.
    std::string Format() const;

    // The value as an in_addr holds it (s_addr), and back.
    std::uint32_t NetworkOrder() const;
    static CIPAddress FromNetworkOrder(std::uint32_t value);

    std::uint8_t a = 0;
    std::uint8_t b = 0;
    std::uint8_t c = 0;
    std::uint8_t d = 0;

private:
    std::uint32_t HostOrder() const;
    void SetHostOrder(std::uint32_t value);
};
