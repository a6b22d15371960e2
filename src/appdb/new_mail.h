// The new-mail rule: how many of the messages and bytes in a mailbox are new,
// given the counts the user has already seen.
#pragma once

#include <cstdint>

struct CNewMail {
    std::uint32_t messages = 0;
    std::uint32_t bytes = 0;
    bool operator==(const CNewMail&) const = default;
};

// With 0 messages nothing is new. When the mail is not left on the server,
// everything there is new; when it is, only what lies beyond the confirmed
// counts, and only when both the messages and the bytes are more than confirmed.
CNewMail GetNewMailCounts(std::uint32_t messages, std::uint32_t bytes,
                          std::uint32_t confirmedMessages, std::uint32_t confirmedBytes,
                          bool leaveMailOnServer);
