#include "netscan/scan_file_lines.h"

#include <gtest/gtest.h>

namespace {

struct CLineCase {
    const char* line;
    const char* expected;  // nullptr: the line names nothing
};

TEST(ScanFileLines, AddressFromHostsLines) {
    const CLineCase cases[] = {
        {"192.168.1.7   pc7   # the printer room", "192.168.1.7"},
        {"   \t10.0.0.1\tgateway", "10.0.0.1"},
        {"pc7 192.168.1.8", "192.168.1.8"},       // names before the address are skipped
        {"10.0.0.300 bad 10.0.0.4", "10.0.0.4"},  // a token that does not convert is skipped
        {"# 10.0.0.5 commented out", nullptr},
        {"host#10.0.0.6", nullptr},
        {"::1 localhost ip6-localhost", nullptr},
        {"10.0.0.7x name", nullptr},
        {"255.255.255.255 broadcast", nullptr},  // the one address the conversion cannot tell
        {"10.0.0.8\r", "10.0.0.8"},              // a file with CR LF line ends
        {"10.1 short", "10.0.0.1"},              // the dotted conversion's short forms
        {"", nullptr},
        {"   ", nullptr},
    };
    for (const CLineCase& c : cases) {
        const auto address = AddressFromLine(c.line);
        if (c.expected == nullptr) {
            EXPECT_FALSE(address.has_value()) << c.line;
        } else {
            ASSERT_TRUE(address.has_value()) << c.line;
            EXPECT_EQ(address->Format(), c.expected) << c.line;
        }
    }
}

TEST(ScanFileLines, PortFromServicesLines) {
    const CLineCase cases[] = {
        {"echo 7/tcp", "7"},
        {"echo 7/udp", nullptr},
        {"smtp\t\t25/tcp\t\tmail", "25"},
        {"domain 53/udp", nullptr},
        {"80", "80"},
        {"80 443 8080", "80"},  // the first number of a line
        {"# 25/tcp", nullptr},
        {"http 80/tcp # the web", "80"},
        {"53/udp 8080", "8080"},   // the token after a udp entry still counts
        {"/80", "80"},             // a leading "/" is dropped on its own
        {"x 70000/tcp", nullptr},  // no port number above 65535
        {"0", nullptr},            // nor port 0
        {"99999999999999999999", nullptr},
        {"ssh 22/tcp\r", "22"},
        {"sunrpc 111/tcpx", "111"},  // "/tcp" is a prefix test
        {"", nullptr},
    };
    for (const CLineCase& c : cases) {
        const auto port = PortFromLine(c.line);
        if (c.expected == nullptr) {
            EXPECT_FALSE(port.has_value()) << c.line;
        } else {
            ASSERT_TRUE(port.has_value()) << c.line;
            EXPECT_EQ(std::to_string(*port), c.expected) << c.line;
        }
    }
}

}  // namespace
