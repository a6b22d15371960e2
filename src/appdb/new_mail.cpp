/*
 * Compares mailbox counts with confirmed ones to find what is new.
 */
#include "appdb/new_mail.h"

CNewMail GetNewMailCounts(std::uint32_t messages, std::uint32_t bytes,
                          std::uint32_t confirmedMessages, std::uint32_t confirmedBytes,
                          bool leaveMailOnServer) {
    if (messages == 0) return {};
    if (!leaveMailOnServer) return {messages, bytes};
    // Both must exceed, so neither unsigned subtraction wraps: 5 messages against 3 confirmed, but
    // fewer bytes, gives nothing.
    if (messages > confirmedMessages && bytes > confirmedBytes) {
        return {messages - confirmedMessages, bytes - confirmedBytes};
    }
    return {};
}
