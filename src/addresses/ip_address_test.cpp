#include "addresses/ip_address.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(IPAddressTest, SetFromTextFollowsInetAddr) {
    struct SCase {
        const char* text;
        CIPAddress expected;
    };
    const SCase cases[] = {
        {"192.168.1.1", {192, 168, 1, 1}},
        {"0.0.0.0", {0, 0, 0, 0}},
        {"255.255.255.254", {255, 255, 255, 254}},
        {"10.1", {10, 0, 0, 1}},
        {"10.1.2", {10, 1, 0, 2}},
        {"3232235777", {192, 168, 1, 1}},
        {"0x7f.1", {127, 0, 0, 1}},
        {"010.0.0.1", {8, 0, 0, 1}},
    };
    for (const SCase& c : cases) {
        CIPAddress address;
        EXPECT_TRUE(address.SetFromText(c.text)) << c.text;
        EXPECT_EQ(address, c.expected) << c.text;
    }
}

TEST(IPAddressTest, TextThatIsNoAddressLeavesTheValue) {
    const std::string withNul("1.2.3.4\0", 8);
    for (const std::string& text :
         {std::string(""), std::string("abc"), std::string("256.1.1.1"), std::string("1.2.3.4.5"),
          std::string("1.2.3.4x"), std::string("1..2"), std::string("255.255.255.255"),
          std::string("0xffffffff"), std::string("-1"), withNul}) {
        CIPAddress address(9, 8, 7, 6);
        EXPECT_FALSE(address.SetFromText(text)) << text;
        EXPECT_EQ(address, CIPAddress(9, 8, 7, 6)) << text;
    }
}

TEST(IPAddressTest, SetFromTextReadsOnlyItsView) {
    const char buffer[] = "10.0.0.19";
    CIPAddress address;
    ASSERT_TRUE(address.SetFromText(std::string_view(buffer, 8)));
    EXPECT_EQ(address, CIPAddress(10, 0, 0, 1));
}

TEST(IPAddressTest, IncrementCarriesAndWraps) {
    struct SCase {
        CIPAddress before;
        CIPAddress after;
    };
    const SCase cases[] = {
        {{0, 0, 0, 0}, {0, 0, 0, 1}},       {{1, 2, 3, 4}, {1, 2, 3, 5}},
        {{1, 2, 3, 255}, {1, 2, 4, 0}},     {{1, 2, 255, 255}, {1, 3, 0, 0}},
        {{1, 255, 255, 255}, {2, 0, 0, 0}}, {{255, 255, 255, 255}, {0, 0, 0, 0}},
    };
    for (const SCase& c : cases) {
        CIPAddress address = c.before;
        address.Increment();
        EXPECT_EQ(address, c.after) << c.before.Format();
    }
}

TEST(IPAddressTest, EqualityComparesEveryOctet) {
    const CIPAddress base(10, 20, 30, 40);
    EXPECT_EQ(base, CIPAddress(10, 20, 30, 40));
    EXPECT_NE(base, CIPAddress(11, 20, 30, 40));
    EXPECT_NE(base, CIPAddress(10, 21, 30, 40));
    EXPECT_NE(base, CIPAddress(10, 20, 31, 40));
    EXPECT_NE(base, CIPAddress(10, 20, 30, 41));
}

TEST(IPAddressTest, OrderIsThatOfTheNumbers) {
    // The first octet weighs most: 9.255.255.255 is below 10.0.0.0.
    EXPECT_LT(CIPAddress(9, 255, 255, 255), CIPAddress(10, 0, 0, 0));
    EXPECT_LT(CIPAddress(10, 66, 0, 255), CIPAddress(10, 66, 1, 0));
    EXPECT_GT(CIPAddress(10, 66, 0, 9), CIPAddress(10, 66, 0, 1));
    EXPECT_LE(CIPAddress(10, 66, 0, 1), CIPAddress(10, 66, 0, 1));
}

TEST(IPAddressTest, WalkingARangeAcrossAnOctet) {
    CIPAddress current;
    CIPAddress last;
    ASSERT_TRUE(current.SetFromText("10.0.0.254"));
    ASSERT_TRUE(last.SetFromText("10.0.1.1"));
    std::string walked = current.Format();
    while (!(current == last)) {
        current.Increment();
        walked += " " + current.Format();
    }
    EXPECT_EQ(walked, "10.0.0.254 10.0.0.255 10.0.1.0 10.0.1.1");
}

TEST(IPAddressTest, Format) {
    EXPECT_EQ(CIPAddress().Format(), "0.0.0.0");
    EXPECT_EQ(CIPAddress(255, 255, 255, 255).Format(), "255.255.255.255");
    EXPECT_EQ(CIPAddress(192, 168, 0, 10).Format(), "192.168.0.10");
}

TEST(IPAddressTest, NetworkOrderIsTheInAddrLayout) {
    const CIPAddress address(192, 168, 1, 2);
    const std::uint32_t value = address.NetworkOrder();
    EXPECT_EQ(value, inet_addr("192.168.1.2"));
    unsigned char bytes[4];
    std::memcpy(bytes, &value, sizeof bytes);
    EXPECT_EQ(bytes[0], 192);
    EXPECT_EQ(bytes[3], 2);
    EXPECT_EQ(CIPAddress::FromNetworkOrder(value), address);
    EXPECT_EQ(CIPAddress::FromNetworkOrder(inet_addr("1.2.3.4")), CIPAddress(1, 2, 3, 4));
}

}  // namespace
