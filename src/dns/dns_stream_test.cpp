/*
 * Checks FirstStreamMessage with streams cut before, at and after the end of their first message.
 */
#include "dns/dns_stream.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(DnsStream, TheFirstMessageIsThereOnceAllItsBytesAre) {
    struct SCase {
        std::string received;
        bool complete;
        std::string message;
    };
    // Texts with zero bytes carry an explicit size, as a plain literal would end at the first
    // zero. The prefix "\1\0" means 256, so 255 bytes are too few and 256 complete it.
    const SCase cases[] = {
        {"", false, ""},
        {std::string("\0", 1), false, ""},
        {std::string("\0\0", 2), true, ""},
        {std::string("\0\2a", 3), false, ""},
        {std::string("\0\2ab", 4), true, "ab"},
        {std::string("\0\1abc", 5), true, "a"},  // the next message's bytes stay
        {std::string("\1\0", 2) + std::string(255, 'x'), false, ""},
        {std::string("\1\0", 2) + std::string(256, 'x'), true, std::string(256, 'x')},
    };
    for (const SCase& c : cases) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(c.received.data());
        const auto message = FirstStreamMessage({bytes, c.received.size()});
        ASSERT_EQ(message.has_value(), c.complete) << c.received.size();
        if (!message) continue;
        EXPECT_EQ(std::string(message->begin(), message->end()), c.message);
        // The result must point into the received bytes, just behind the length.
        EXPECT_EQ(message->data(), bytes + 2);
    }
}

}  // namespace
