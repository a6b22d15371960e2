#include "tcpquery/host_port.h"

#include <gtest/gtest.h>

namespace {

TEST(HostPortTest, SplitsAtTheFirstColon) {
    struct SCase {
        const char* text;
        CHostPort split;
    };
    const SCase cases[] = {
        {"whois.example", {"whois.example", 43}},
        {"whois.example:4343", {"whois.example", 4343}},
        {"h:23", {"h", 23}},
        {"h:", {"h", 43}},          // no digits count as 0
        {"h:0", {"h", 43}},         // 0 is no port
        {"h:abc", {"h", 43}},       // not a number
        {"h:12ab", {"h", 12}},      // the leading digits
        {"h: 12", {"h", 43}},       // a blank is not a digit
        {"h:-5", {"h", 43}},        // nor is a sign
        {"h:65535", {"h", 65535}},  // the largest port
        {"h:65536", {"h", 43}},     // no TCP port can be that
        {"h:99999999999999999999", {"h", 43}},
        {"h:0000023", {"h", 23}},
        {"h:1:2", {"h", 1}},  // the first colon counts
        {":79", {"", 79}},
        {"", {"", 43}},
        {"127.0.0.1:7", {"127.0.0.1", 7}},
    };
    for (const SCase& c : cases) EXPECT_EQ(SplitHostPort(c.text, 43), c.split) << c.text;
}

}  // namespace
