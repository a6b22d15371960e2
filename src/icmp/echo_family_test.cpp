// The two echo families: which addresses a typed or shown text gives, and what a row reads of
// an answer of either family.
#include "icmp/echo_family.h"

#include <gtest/gtest.h>
#include <net/if.h>

#include <vector>

using platform::CSocketAddress;

namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(EchoAddressFromText, Table) {
    struct Case {
        const char* text;
        const char* address;  // nullptr: none
    };
    const Case cases[] = {
        {"10.61.4.2", "10.61.4.2"},
        {"10.1", "10.0.0.1"},  // inet_addr's short forms stay
        {"fd00:61:4::2", "fd00:61:4::2"},
        {"[fd00:61:4::2]", "fd00:61:4::2"},
        {"FD00:61:4:0::2", "fd00:61:4::2"},
        {"fe80::1%lo", "fe80::1%lo"},
        {"[fe80::1%lo]", "fe80::1%lo"},
        {"fe80::1%no-such-link", nullptr},
        {"[::1]:79", nullptr},
        {"fd00::1 - fd00::5", nullptr},
        {"target.test", nullptr},
        {"255.255.255.255", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        const std::optional<CSocketAddress> address = EchoAddressFromText(c.text);
        ASSERT_EQ(address.has_value(), c.address != nullptr) << c.text;
        if (address) {
            EXPECT_EQ(address->Text(), c.address) << c.text;
            EXPECT_EQ(&EchoFamilyOf(*address), address->IsIPv6() ? &kEchoIPv6 : &kEchoIPv4);
        }
    }
}

// An echo reply of fe80::2 as the ICMPv6 socket lays it out: hop limit 64.
Bytes LinkLocalReply() {
    Bytes datagram = {0x60, 0, 0, 0, 0, 8, 58, 64, 0xFE, 0x80};
    datagram.resize(23, 0);
    datagram.push_back(2);   // source fe80::2
    datagram.resize(40, 0);  // destination ::
    const Bytes icmp = {129, 0, 0, 0, 0x34, 0x12, 0x07, 0x00};
    datagram.insert(datagram.end(), icmp.begin(), icmp.end());
    return datagram;
}

TEST(EchoFamily, AnIPv6AnswerTakesItsZoneFromTheSender) {
    std::array<std::uint8_t, 16> bytes{0xFE, 0x80};
    bytes[15] = 2;
    const unsigned lo = if_nametoindex("lo");
    const auto answer = kEchoIPv6.read(LinkLocalReply(), CSocketAddress::FromIPv6(bytes, lo));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->source.Text(), "fe80::2%lo");
    EXPECT_EQ(answer->ttl, 64);
    EXPECT_EQ(answer->text, "Echo Reply");
    EXPECT_TRUE(answer->echoReply);
    // A sender of another address gives no zone (and the header's source stays).
    bytes[15] = 3;
    EXPECT_EQ(kEchoIPv6.read(LinkLocalReply(), CSocketAddress::FromIPv6(bytes, lo))->source.Text(),
              "fe80::2");
    EXPECT_FALSE(kEchoIPv6.read(Bytes(47, 0), {}));
}

TEST(EchoFamily, AnIPv4AnswerAsTheRowShowsIt) {
    Bytes datagram = {0x45, 0, 0,  28, 0, 0, 0,  0, 63, 1, 0, 0, 10, 61,
                      2,    2, 10, 61, 1, 1, 11, 0, 0,  0, 0, 0, 0,  0};
    const auto answer = kEchoIPv4.read(datagram, {});
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->source.Text(), "10.61.2.2");
    EXPECT_EQ(answer->ttl, 63);
    EXPECT_EQ(answer->text, "TTL Exceeded");
    EXPECT_FALSE(answer->echoReply);
    datagram[20] = 0;
    EXPECT_TRUE(kEchoIPv4.read(datagram, {})->echoReply);
    EXPECT_FALSE(kEchoIPv4.read(Bytes(27, 0x45), {}));
}

}  // namespace
