// The reply to one reverse query of an address range: the address its first answer is about,
// rebuilt from the owner name (7.1.168.192.in-addr.arpa gives 192.168.1.7, a name under ip6.arpa
// the IPv6 address in its shortest text), and the host name when that answer is a PTR record.
#pragma once

#include <cstdint>
#include <span>
#include <string>

struct CRangeAnswer {
    std::string address;   // "" when the reply has no answer
    std::string hostName;  // "" unless the first answer is a PTR record
};

// Reads what it can; a malformed reply gives what was read before the fault.
CRangeAnswer ParseRangeReply(std::span<const std::uint8_t> message);

// The address of a reverse name: the IPv6 address of a name under ip6.arpa, else its leading
// runs of digits, in reverse order.
std::string AddressFromReverseName(std::string name);
