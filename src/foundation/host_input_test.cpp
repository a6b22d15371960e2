#include "foundation/host_input.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr char kUntouched[] = "untouched";

TEST(HostInputTest, SplitHostAddress) {
    struct SCase {
        const char* text;
        bool deObfuscate;
        int result;
        const char* host;
    };
    const SCase cases[] = {
        {"http://joe:secret@www.example.com/docs/index.html?page=2", true, 1, "www.example.com"},
        {"ftp://anonymous@ftp.example.org?type=d", true, 1, "ftp.example.org"},
        {"http://www.example.com/index.html", true, 0, kUntouched},
        {"http://www.example.com/mail@box", true, 0, kUntouched},  // "@" only in the path
        {"http://joe@host?x@y", true, 1, "host"},
        {"joe@mail.example.com", true, 1, "mail.example.com"},
        {"joe@3232235777", true, 1, "192.168.1.1"},
        {"joe@3232235777", false, 1, "3232235777"},
        {"http://joe@3232235777/", true, 1, "192.168.1.1"},
        {"joe@", true, 1, ""},
        {"joe@", false, 1, ""},
        {"joe@12ab", true, 1, "12ab"},
        {"a@b@c", true, 1, "b@c"},
        {"@host", true, 1, "host"},
        {"://@x", true, 1, "x"},
        {"http://", true, 0, kUntouched},
        {"www.example.com", true, 0, kUntouched},
        {"", true, 0, kUntouched},
    };
    for (const SCase& c : cases) {
        std::string host = kUntouched;
        EXPECT_EQ(SplitHostAddress(c.text, host, c.deObfuscate), c.result) << c.text;
        EXPECT_EQ(host, c.host) << c.text;
    }
}

TEST(HostInputTest, HostFieldCanBeItsOwnSource) {
    std::string field = "https://joe@www.example.com/path?query";
    EXPECT_EQ(SplitHostAddress(field, field, true), 1);
    EXPECT_EQ(field, "www.example.com");

    std::string user = "bob@finger.example";
    EXPECT_EQ(SplitUserAddress(user, user), 1);
    EXPECT_EQ(user, "bob");
}

TEST(HostInputTest, SplitUserAddress) {
    struct SCase {
        const char* text;
        int result;
        const char* user;
    };
    const SCase cases[] = {
        {"bob@finger.example", 1, "bob"},
        {"@finger.example", 1, ""},
        {"bob@", 1, "bob"},
        {"a@b@c", 1, "a"},
        {"finger.example", 0, kUntouched},
        {"", 0, kUntouched},
    };
    for (const SCase& c : cases) {
        std::string user = kUntouched;
        EXPECT_EQ(SplitUserAddress(c.text, user), c.result) << c.text;
        EXPECT_EQ(user, c.user) << c.text;
    }
}

TEST(HostInputTest, FingerFieldSplitsIntoUserAndHost) {
    const std::string typed = "bob@finger.example";
    std::string user;
    std::string host;
    ASSERT_EQ(SplitUserAddress(typed, user), 1);
    ASSERT_EQ(SplitHostAddress(typed, host, true), 1);
    EXPECT_EQ(user, "bob");
    EXPECT_EQ(host, "finger.example");
}

TEST(HostInputTest, DeObfuscateAddress) {
    struct SCase {
        const char* text;
        int result;
        const char* after;
    };
    const SCase cases[] = {
        {"3232235777", 1, "192.168.1.1"},
        {"0", 1, "0.0.0.0"},
        {"000167772161", 1, "10.0.0.1"},
        {"4294967295", 1, "255.255.255.255"},
        {"4294967296", 1, "0.0.0.0"},            // taken modulo 2^32
        {"18446744073709551617", 1, "0.0.0.1"},  // 2^64 + 1
        {"", 0, ""},
        {"192.168.1.1", 0, "192.168.1.1"},
        {"-1", 0, "-1"},
        {"+5", 0, "+5"},
        {" 42", 0, " 42"},
        {"42 ", 0, "42 "},
        {"0x10", 0, "0x10"},
    };
    for (const SCase& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(DeObfuscateAddress(text), c.result) << c.text;
        EXPECT_EQ(text, c.after) << c.text;
    }
}

TEST(HostInputTest, IsHostNameText) {
    struct SCase {
        const char* text;
        int result;
    };
    const SCase cases[] = {
        {"www.my-host.example", 1},
        {"  www.my-host.example  ", 1},
        {"\thost\t", 1},
        {"10.0.0.1", 1},
        {"ABC-def.09", 1},
        {"my_host", 0},
        {"my host", 0},
        {"host!", 0},
        {"h\xC3\xA9llo", 0},
        {"", 0},
        {"   ", 0},
        {"host\r\n", 0},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(IsHostNameText(c.text), c.result) << c.text;
    }
}

TEST(HostInputTest, IPv6AddressesAreKnown) {
    for (const char* text : {"::1", " ::1 ", "fe80::1%eth0", "[::1]", "[::1]:79",
                             "2001:db8::1", "::ffff:10.0.0.1"}) {
        EXPECT_TRUE(IsIPv6Literal(text)) << text;
    }
    for (const char* text : {"", "10.0.0.1", "host:79", "host.example", "[::1", "a:b",
                             "[host]:79", "::1::2"}) {
        EXPECT_FALSE(IsIPv6Literal(text)) << text;
    }
}

}  // namespace
