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
        {"h:", {"h", 43}},                                  // no digits count as 0
        {"h:0", {"h", 0, CHostPort::kPortOutOfRange}},      // 0 is no port
        {"h:abc", {"h", 43}},                               // not a number
        {"h:12ab", {"h", 12}},                              // the leading digits
        {"h: 12", {"h", 43}},                               // a blank is not a digit
        {"h:-5", {"h", 0, CHostPort::kPortOutOfRange}},     // a negative number
        {"h:65535", {"h", 65535}},                          // the largest port
        {"h:65536", {"h", 0, CHostPort::kPortOutOfRange}},  // no TCP port can be that
        {"127.0.0.1:99999", {"127.0.0.1", 0, CHostPort::kPortOutOfRange}},
        {"h:99999999999999999999", {"h", 0, CHostPort::kPortOutOfRange}},
        {"h:0000023", {"h", 23}},
        // Two colons or more make no host and port unless they make an IPv6 address.
        {"h:1:2", {"h:1:2", 0, CHostPort::kNoIPv6Address}},
        {"1:2:3:4:5:6:7:8:9", {"1:2:3:4:5:6:7:8:9", 0, CHostPort::kNoIPv6Address}},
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
        {"[fd00::1]:x", {"fd00::1", 43}},  // not a number
        {"[fd00::1]:65536", {"fd00::1", 0, CHostPort::kPortOutOfRange}},
        {"[::1]:99999", {"::1", 0, CHostPort::kPortOutOfRange}},
        {"[::1]:4294967375", {"::1", 0, CHostPort::kPortOutOfRange}},  // 2^32 + 79
        {"[fe80::1%eth0]:4343", {"fe80::1%eth0", 4343}},
        {"::1", {"::1", 43}},  // a bare address has no port
        {"fd00::1", {"fd00::1", 43}},
        {"fe80::1%eth0", {"fe80::1%eth0", 43}},  // the zone stays with the address
        {"::ffff:127.0.0.1", {"::ffff:127.0.0.1", 43}},
        {"fd00::1:79", {"fd00::1:79", 43}},   // an address: its last group is no port
        {"[127.0.0.1]:7", {"127.0.0.1", 7}},  // what the brackets hold is the host
        {"[fd00:::1]:7", {"fd00:::1", 0, CHostPort::kNoIPv6Address}},
        // Malformed: the whole text is the host, which no look-up finds.
        {"[::1", {"[::1", 43}},
        {"[::1:79", {"[::1:79", 43}},
        {"[::1]79", {"[::1]79", 43}},
        {"[", {"[", 43}},
        // Not an IPv6 address: one colon splits, more are refused.
        {"host:79", {"host", 79}},
        {"fd00:::1", {"fd00:::1", 0, CHostPort::kNoIPv6Address}},
    };
    for (const SCase& c : cases) EXPECT_EQ(SplitHostPort(c.text, 43), c.split) << c.text;
}

}  // namespace
