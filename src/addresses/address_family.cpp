/*
 * Converts the address family between its stored number, the resolver's enum and the keys of a
 * parameter string. Both switches fall back to the system order, so an unknown number is no error.
 */
#include "addresses/address_family.h"

#include "foundation/command_line.h"

platform::EAddressFamily AddressFamilyFromNumber(std::int32_t stored) {
    switch (stored) {
        case 4:
            return platform::EAddressFamily::kIPv4;
        case 6:
            return platform::EAddressFamily::kIPv6;
        default:
            return platform::EAddressFamily::kAny;
    }
}

std::int32_t AddressFamilyNumber(platform::EAddressFamily family) {
    switch (family) {
        case platform::EAddressFamily::kIPv4:
            return 4;
        case platform::EAddressFamily::kIPv6:
            return 6;
        default:
            return 0;
    }
}

std::optional<platform::EAddressFamily> AddressFamilyKey(std::string_view parameters) {
    std::int32_t ipv4 = 0;
    std::int32_t ipv6 = 0;
    FilterCommandLineNumber(parameters, "IPv4", ipv4);
    FilterCommandLineNumber(parameters, "IPv6", ipv6);
    // Compared as on or off, not as numbers, so "?IPv4=1?IPv6=2" still counts as both and forces
    // neither.
    if ((ipv4 != 0) == (ipv6 != 0)) return std::nullopt;
    return ipv4 != 0 ? platform::EAddressFamily::kIPv4 : platform::EAddressFamily::kIPv6;
}
