// Reading the mailbox totals from a POP3 STAT reply ("+OK 3 102").
#pragma once

#include <cstdint>
#include <string_view>

struct CMailBoxTotals {
    std::uint32_t messages = 0;
    std::uint32_t bytes = 0;
    bool operator==(const CMailBoxTotals&) const = default;
};

// The reply after its first three characters: the message count, then the byte count. A first
// number of 0 (or none) leaves both at 0; numbers too large for 32 bits wrap as they are read.
CMailBoxTotals ReadStatReply(std::string_view reply);
