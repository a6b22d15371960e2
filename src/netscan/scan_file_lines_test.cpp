#include "netscan/scan_file_lines.h"

#include <gtest/gtest.h>

namespace {

struct CLineCase {
    const char* line;
    const char* expected;  // nullptr: the line names nothing
};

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
