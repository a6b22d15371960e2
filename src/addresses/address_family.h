// The address family the name look-ups of the functions may give: the "Address Family" value
// of section "Options" and the parameter-string keys "IPv4" and "IPv6" that force one for a
// run. Literal addresses are taken as typed whatever the family; the family filters names.
//
// Stored numbers: 0 the system's address selection order (the default), 4 IPv4 only, 6 IPv6
// only; any other number reads as 0.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/resolver.h"

struct CAddressFamilyChoice {
    std::int32_t stored;
    const char* text;
};

// The choices in the order the General page lists them.
inline constexpr std::array<CAddressFamilyChoice, 3> kAddressFamilyChoices = {{
    {0, "System order"},
    {4, "IPv4 only"},
    {6, "IPv6 only"},
}};

// A stored number as the resolver pool takes it (kAny for anything but 4 and 6), and back.
platform::EAddressFamily AddressFamilyFromNumber(std::int32_t stored);
std::int32_t AddressFamilyNumber(platform::EAddressFamily family);

// The family a parameter string forces: "?IPv4" or "?IPv6" (a bare key, or one whose value is
// a number other than 0). None when neither is on, or when both are (the system order then
// stays as the settings have it).
std::optional<platform::EAddressFamily> AddressFamilyKey(std::string_view parameters);
