// Reading the mailbox totals from a POP3 STAT reply ("+OK 3 102").
#pragma once

#include <cstdint>
#include <string_view>

struct CMailBoxTotals {
    std::uint32_t messages = 0;
    std::uint32_t bytes = 0;
    bool operator==(const CMailBoxTotals&) const = default;
};

// The reply after its first three characters: the message count, then the byte count, each an
// unsigned decimal number that stops at 4294967295 when it is larger. A first number of 0 leaves
// both at 0; a missing byte count is 0. False (the totals then 0) when the message count is not
// a number, or either number runs into other characters than blanks ("7x", "+OK 3 big").
bool ReadStatReply(std::string_view reply, CMailBoxTotals& totals);
