#include "tcpquery/host_port.h"

#include <gtest/gtest.h>

namespace {

struct SCase {
    const char* text;
    CHostPort split;
};

TEST(HostPortTest, SplitsAtTheFirstColon) {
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

TEST(HostPortTest, IPv6AddressesTakeThePortAfterTheirBrackets) {
    const SCase cases[] = {
        {"[::1]:79", {"::1", 79}},
        {"[::1]", {"::1", 43}},
        {"[::1]:", {"::1", 43}},
        {"[fd00::1]:x", {"fd00::1", 43}},      // not a number
        {"[fd00::1]:65536", {"fd00::1", 43}},  // no TCP port can be that
        {"[fe80::1%eth0]:4343", {"fe80::1%eth0", 4343}},
        {"::1", {"::1", 43}},  // a bare address has no port
        {"fd00::1", {"fd00::1", 43}},
        {"fe80::1%eth0", {"fe80::1%eth0", 43}},  // the zone stays with the address
        {"::ffff:127.0.0.1", {"::ffff:127.0.0.1", 43}},
        {"fd00::1:79", {"fd00::1:79", 43}},   // an address: its last group is no port
        {"[127.0.0.1]:7", {"127.0.0.1", 7}},  // what the brackets hold is the host
        // Malformed: the whole text is the host, which no look-up finds.
        {"[::1", {"[::1", 43}},
        {"[::1:79", {"[::1:79", 43}},
        {"[::1]79", {"[::1]79", 43}},
        {"[", {"[", 43}},
        // Not an IPv6 address: split at the first colon as ever.
        {"host:79", {"host", 79}},
        {"h:1:2", {"h", 1}},
        {"fd00:::1", {"fd00", 43}},
    };
    for (const SCase& c : cases) EXPECT_EQ(SplitHostPort(c.text, 43), c.split) << c.text;
}

}  // namespace
