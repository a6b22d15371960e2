#include "netscan/scan_range_text.h"

#include <gtest/gtest.h>

namespace {

TEST(ScanRangeText, AddressTexts) {
    struct {
        const char* text;
        bool isRange;
        const char* normalised;
    } const cases[] = {
        {"10.0.0.1-10.0.0.9", true, "10.0.0.1 - 10.0.0.9"},
        {"10.0.0.1", true, "10.0.0.1 - 10.0.0.1"},
        {"  10.0.0.1  -  10.0.0.9 ", true, "10.0.0.1 - 10.0.0.9"},
        {"10.0.0.1 10.0.0.9", true, "10.0.0.1 - 10.0.0.9"},
        {"10.0.0.1 - x", false, "10.0.0.1 - x"},
        {"/etc/hosts", false, "/etc/hosts"},
        {" hosts.txt ", false, "hosts.txt"},
        {"255.255.255.254 - 255.255.255.255", true, "255.255.255.254 - 255.255.255.255"},
        {"", false, ""},
        // IPv6 ends: whether they make a range to walk is the launcher's check.
        {"fd00::1-fd00::40", true, "fd00::1 - fd00::40"},
        {" fd00::1 ", true, "fd00::1 - fd00::1"},
        {"[fd00::1] - [fd00::9]", true, "[fd00::1] - [fd00::9]"},
        {"fe80::1%eth0-fe80::9", true, "fe80::1%eth0 - fe80::9"},
        {"fd00::1 - fd00::1:0", true, "fd00::1 - fd00::1:0"},
        {"10.0.0.1 - fd00::1", true, "10.0.0.1 - fd00::1"},
        {"fd00::1 - fd00::zz", false, "fd00::1 - fd00::zz"},
        {"fd00:::1", false, "fd00:::1"},
        {"[::1]:79", false, "[::1]:79"},
    };
    for (const auto& c : cases) {
        const CAddressInput input = ParseAddressInput(c.text);
        EXPECT_EQ(input.isRange, c.isRange) << c.text;
        EXPECT_EQ(input.text, c.normalised) << c.text;
    }
    const CAddressInput range = ParseAddressInput("10.0.0.1-10.0.0.9");
    EXPECT_EQ(range.start, "10.0.0.1");
    EXPECT_EQ(range.end, "10.0.0.9");
}

TEST(ScanRangeText, PortTexts) {
    struct {
        const char* text;
        bool isRange;
        const char* normalised;
        std::uint32_t first, last;
    } const cases[] = {
        {"80", true, "80 - 80", 80, 80},
        {"1 - 1024", true, "1 - 1024", 1, 1024},
        {"1-65535", true, "1 - 65535", 1, 65535},
        {"1024 - 1", true, "1024 - 1", 1024, 1},  // order is the engine's business
        {"0 - 10", false, "0 - 10", 0, 0},
        {"21,25", false, "21,25", 0, 0},
        {"1 - 65536", false, "1 - 65536", 0, 0},
        {"1 - 99999999999", false, "1 - 99999999999", 0, 0},
        {"/etc/services", false, "/etc/services", 0, 0},
        {"", false, "", 0, 0},
    };
    for (const auto& c : cases) {
        const CPortInput input = ParsePortInput(c.text);
        EXPECT_EQ(input.isRange, c.isRange) << c.text;
        EXPECT_EQ(input.text, c.normalised) << c.text;
        if (c.isRange) {
            EXPECT_EQ(input.first, c.first) << c.text;
            EXPECT_EQ(input.last, c.last) << c.text;
        }
    }
}

}  // namespace
