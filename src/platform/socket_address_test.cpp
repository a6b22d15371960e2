/*
 * Checks how CSocketAddress reads and writes text, and how it treats ports and sockaddr
 * structures. A table of texts, each with the family and rewritten text it must give, drives one
 * parameterised test; the other tests cover cases that a table of C strings cannot hold or that
 * need several calls. The zone cases count on a loopback interface named lo with index 1.
 */
#include "platform/socket_address.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <net/if.h>

namespace platform {
namespace {

// For a text that must be refused, shown is not looked at.
struct TextCase {
    const char* text;
    int family;          // 0: no address
    const char* shown;   // Text() of the address
};

class SocketAddressText : public ::testing::TestWithParam<TextCase> {};

TEST_P(SocketAddressText, ParsesAsTheFamilyRulesSay) {
    const TextCase& c = GetParam();
    const std::optional<CSocketAddress> address = CSocketAddress::FromText(c.text);
    // Stops the test when the outcome disagrees with the table, so the return below is reached
    // only for texts rightly refused.
    ASSERT_EQ(address.has_value(), c.family != 0) << c.text;
    if (!address) return;
    EXPECT_EQ(address->Family(), c.family);
    EXPECT_EQ(address->Text(), c.shown);
    // The text form carries no port, so parsing must leave it at 0.
    EXPECT_EQ(address->Port(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SocketAddressText,
    ::testing::Values(TextCase{"10.1.2.3", AF_INET, "10.1.2.3"},
                      TextCase{" 10.1 ", AF_INET, "10.0.0.1"},      // inet_addr's short form
                      TextCase{"0x7f.1", AF_INET, "127.0.0.1"},     // and its hexadecimal parts
                      TextCase{"255.255.255.255", 0, ""},           // inet_addr's failure value
                      TextCase{"::1", AF_INET6, "::1"},
                      TextCase{"[::1]", AF_INET6, "::1"},
                      TextCase{"\t2001:DB8:0:0:0:0:0:1 ", AF_INET6, "2001:db8::1"},
                      TextCase{"::ffff:10.1.2.3", AF_INET6, "::ffff:10.1.2.3"},
                      TextCase{"fe80::1%lo", AF_INET6, "fe80::1%lo"},
                      TextCase{"[fe80::1%1]", AF_INET6, "fe80::1%lo"},
                      TextCase{"fe80::1%no-such-if9", 0, ""},
                      // A zone by name on an address that is not link-local is read, and
                      // written as its number, which every reader takes.
                      TextCase{"::1%lo", AF_INET6, "::1%1"},
                      TextCase{"[::1%lo]", AF_INET6, "::1%1"},
                      TextCase{"fd00::1%no-such-if9", 0, ""},
                      // Only a link-local zone is written as a name: other ones read back.
                      TextCase{"2001:db8::1%1", AF_INET6, "2001:db8::1%1"},
                      TextCase{"ff02::1%1", AF_INET6, "ff02::1%lo"},
                      TextCase{"ff05::1%1", AF_INET6, "ff05::1%1"},
                      TextCase{"[::1]:79", 0, ""}, TextCase{"[::1", 0, ""},
                      TextCase{"::1]", 0, ""}, TextCase{"1::2::3", 0, ""},
                      TextCase{"host.example", 0, ""}, TextCase{"", 0, ""},
                      TextCase{"[]", 0, ""}));

// Goes from text to address, back to text and to an address again. Zone 77 needs no interface of
// that index, since a number is taken as it stands.
TEST(SocketAddress, EveryScopedTextReadsBack) {
    for (const char* text : {"fe80::1%1", "2001:db8::1%1", "::1%1", "ff02::1%1", "ff05::2%1",
                             "2001:db8::1%77"}) {
        SCOPED_TRACE(text);
        const auto address = CSocketAddress::FromText(text);
        ASSERT_TRUE(address);
        const auto again = CSocketAddress::FromText(address->Text());
        ASSERT_TRUE(again) << address->Text();
        // Equality includes the scope id, so a zone lost in the rewritten text fails here.
        EXPECT_EQ(*again, *address);
    }
}

TEST(SocketAddress, NulInsideTheTextIsNoAddress) {
    // The explicit lengths make the views reach past the NUL: "::1", the NUL and "x" are 5 bytes.
    // In the second text the NUL is the last of 9 bytes and must be refused as well.
    EXPECT_FALSE(CSocketAddress::FromText(std::string_view("::1\0x", 5)));
    EXPECT_FALSE(CSocketAddress::FromText(std::string_view("10.0.0.1\0", 9)));
}

TEST(SocketAddress, PortAndSockaddrFollowTheFamily) {
    CSocketAddress v4 = CSocketAddress::FromIPv4(htonl(0x0A000001), 79);
    EXPECT_EQ(v4.Length(), sizeof(sockaddr_in));
    EXPECT_EQ(reinterpret_cast<const sockaddr_in*>(v4.Get())->sin_port, htons(79));
    EXPECT_EQ(v4.IPv4(), htonl(0x0A000001));
    EXPECT_EQ(v4.IPv6Bytes(), (std::array<std::uint8_t, 16>{}));

    CSocketAddress v6 = *CSocketAddress::FromText("fe80::2%lo");
    v6.SetPort(123);
    EXPECT_EQ(v6.Length(), sizeof(sockaddr_in6));
    const auto* raw = reinterpret_cast<const sockaddr_in6*>(v6.Get());
    EXPECT_EQ(raw->sin6_port, htons(123));
    EXPECT_EQ(raw->sin6_scope_id, if_nametoindex("lo"));
    EXPECT_EQ(v6.IPv4(), 0u);
    // Passes the address through its own sockaddr form, as a call that fills one in would; port
    // and scope must survive.
    EXPECT_EQ(CSocketAddress::FromSockaddr(v6.Get(), v6.Length()), v6);
    EXPECT_NE(v6, *CSocketAddress::FromText("fe80::2%lo"));  // the port differs

    CSocketAddress none;
    EXPECT_TRUE(none.Empty());
    EXPECT_EQ(none.Length(), 0u);
    EXPECT_EQ(none.Text(), "");
    // With no family there is no port field to set, so the call has no effect.
    none.SetPort(5);
    EXPECT_EQ(none.Port(), 0);
}

TEST(SocketAddress, ShortOrForeignSockaddrIsEmpty) {
    const CSocketAddress v6 = *CSocketAddress::FromText("::1");
    // The family says IPv6 but the length fits only an IPv4 structure, so nothing may be copied.
    EXPECT_TRUE(CSocketAddress::FromSockaddr(v6.Get(), sizeof(sockaddr_in)).Empty());
    sockaddr unix{};
    unix.sa_family = AF_UNIX;
    EXPECT_TRUE(CSocketAddress::FromSockaddr(&unix, sizeof unix).Empty());
    EXPECT_TRUE(CSocketAddress::FromSockaddr(nullptr, 0).Empty());
}

}  // namespace
}  // namespace platform
