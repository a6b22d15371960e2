/*
 * Runs the two text-reading halves of the hosts look-up on strings held here, so the results don't
 * depend on the machine's own files. One test is a table of name service configurations, each with
 * the answer expected of it. The other puts a single hosts text through a series of look-ups that
 * share one entry.
 */
#include "platform/hosts_lookup.h"

#include <gtest/gtest.h>

namespace platform {

namespace {

CSocketAddress V4(const char* text) {
    return CSocketAddress::FromText(text).value();
}

}  // namespace

// The rows vary what may stand around the key: no blank or a tab after the colon, blanks in front,
// a trailing comment. "hostsx:" shows that the whole key must match, not just its beginning.
TEST(HostsFileTest, OnlyAHostsLineThatNamesFilesFirstLetsTheFileAnswer) {
    const struct {
        const char* nsswitch;
        bool first;
    } cases[] = {
        {"passwd: files\nhosts:          files dns\n", true},
        {"hosts:files mdns4_minimal [NOTFOUND=return] dns", true},
        {"hosts:\tfiles\tmyhostname", true},
        {"  hosts: files dns # the usual", true},
        {"hosts: dns files\n", false},
        {"hosts: mdns4_minimal [NOTFOUND=return] files\n", false},
        {"#hosts: files\nhosts: dns\n", false},
        {"hosts:\n", false},
        {"passwd: files\n", false},  // the system's default asks DNS first
        {"", false},
        {"hostsx: files\n", false},
    };
    for (const auto& c : cases) EXPECT_EQ(HostsFileComesFirst(c.nsswitch), c.first) << c.nsswitch;
}

TEST(HostsFileTest, TheFirstLineWithTheAddressGivesItsNames) {
    const std::string_view hosts =
        "# a comment 127.0.0.1 nothing\r\n"
        "127.0.0.1\tlocalhost\r\n"
        "127.0.0.1 other.example\n"
        "10.0.0.7   box.example box  # the box\n"
        "10.0.0.8\n"
        "300.1.2.3 bad.example\n"
        "::1 localhost ip6-localhost ip6-loopback\n"
        "fe80::1 link.example";  // no line end at the end of the file
    CHostEntry entry;
    ASSERT_TRUE(FindHostsFileEntry(hosts, V4("127.0.0.1"), entry));
    EXPECT_EQ(entry.name, "localhost");
    EXPECT_TRUE(entry.aliases.empty());
    ASSERT_EQ(entry.addresses.size(), 1u);
    EXPECT_EQ(entry.addresses[0], V4("127.0.0.1").IPv4());
    ASSERT_TRUE(FindHostsFileEntry(hosts, V4("10.0.0.7"), entry));
    EXPECT_EQ(entry.name, "box.example");
    EXPECT_EQ(entry.aliases, std::vector<std::string>{"box"});
    ASSERT_TRUE(FindHostsFileEntry(hosts, CSocketAddress::FromText("::1").value(), entry));
    EXPECT_EQ(entry.name, "localhost");
    EXPECT_EQ(entry.aliases, (std::vector<std::string>{"ip6-localhost", "ip6-loopback"}));
    // The entry still comes from the earlier IPv4 look-ups, so an empty list here also shows that
    // old addresses are cleared. An IPv6 address is expected in `all` only.
    EXPECT_TRUE(entry.addresses.empty());
    ASSERT_EQ(entry.all.size(), 1u);
    EXPECT_TRUE(entry.all[0].IsIPv6());
    ASSERT_TRUE(FindHostsFileEntry(hosts, CSocketAddress::FromText("fe80::1").value(), entry));
    EXPECT_EQ(entry.name, "link.example");
    // A line without a name, an address the system cannot read, and one no line holds.
    for (const char* missing : {"10.0.0.8", "10.0.0.9", "::2"}) {
        EXPECT_FALSE(FindHostsFileEntry(hosts, CSocketAddress::FromText(missing).value(), entry))
            << missing;
    }
    EXPECT_FALSE(FindHostsFileEntry(hosts, V4("1.2.3.0"), entry));  // "300.1.2.3" is no address
    EXPECT_FALSE(FindHostsFileEntry("", V4("127.0.0.1"), entry));
}

}  // namespace platform
