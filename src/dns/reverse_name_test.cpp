#include "dns/reverse_name.h"

#include <gtest/gtest.h>

namespace {

constexpr char k2001Db8One[] =
    "1.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.8.b.d.0.1.0.0.2.ip6.arpa";

CIPv6Bytes Bytes(std::initializer_list<std::uint8_t> leading, std::uint8_t last) {
    CIPv6Bytes bytes{};
    std::copy(leading.begin(), leading.end(), bytes.begin());
    bytes[15] = last;
    return bytes;
}

TEST(IPv6ReverseName, NibblesFromTheLastInLowerCase) {
    const std::pair<CIPv6Bytes, std::string> cases[] = {
        {Bytes({0x20, 0x01, 0x0d, 0xb8}, 0x01), k2001Db8One},
        {Bytes({}, 0), "0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.ip6.arpa"},
        {Bytes({0xfe, 0x80}, 0xab),
         "b.a.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.8.e.f.ip6.arpa"},
    };
    for (const auto& [bytes, name] : cases) EXPECT_EQ(IPv6ReverseName(bytes), name);
}

TEST(IPv6FromReverseName, ReadsBackEveryNameItBuildsInAnyCase) {
    const CIPv6Bytes address = Bytes({0x20, 0x01, 0x0d, 0xb8, 0xff, 0x0a}, 0xc3);
    const std::string name = IPv6ReverseName(address);
    EXPECT_EQ(IPv6FromReverseName(name), address);
    EXPECT_EQ(IPv6FromReverseName(name + "."), address);
    std::string upper = name;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(IPv6FromReverseName(upper), address);
}

TEST(IPv6FromReverseName, OtherNamesGiveNothing) {
    const std::string good = k2001Db8One;
    const std::string cases[] = {
        "",
        "ip6.arpa",
        "3.2.1.10.in-addr.arpa",
        good.substr(2),         // 31 nibbles
        "0." + good,            // 33 nibbles
        "g" + good.substr(1),   // no hexadecimal digit
        "10" + good.substr(2),  // a label of two digits
        good.substr(0, good.size() - 4) + "arpb",
        good.substr(0, good.size() - 8) + "ip6-arpa",
        good + "..",
    };
    for (const std::string& name : cases)
        EXPECT_EQ(IPv6FromReverseName(name), std::nullopt) << name;
}

}  // namespace
