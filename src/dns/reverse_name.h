// The reverse names of IPv6 addresses under ip6.arpa: one label per nibble, the last nibble of
// the address first, in lower-case hexadecimal, so 2001:db8::1 is
// 1.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.8.b.d.0.1.0.0.2.ip6.arpa. The name-service
// engine asks for these names; the replies of an address range are read back with them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

using CIPv6Bytes = std::array<std::uint8_t, 16>;

// The 32 nibble labels and "ip6.arpa", without a trailing dot.
std::string IPv6ReverseName(const CIPv6Bytes& address);

// The address of such a name: 32 labels of one hexadecimal digit each (any case) and then
// ip6.arpa (any case), with or without a trailing dot; nothing for any other name.
std::optional<CIPv6Bytes> IPv6FromReverseName(std::string_view name);
