#include "addresses/address_range.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::CSocketAddress;

// Every address of a range, by its steps from the first.
std::vector<std::string> Walk(const CAddressRange& range) {
    std::vector<std::string> texts;
    CSocketAddress address = range.First();
    do {
        texts.push_back(address.Text());
    } while (texts.size() <= 300 && range.Next(address));
    return texts;
}

TEST(AddressRange, WhichRangesAreTakenAndHowManyAddressesTheyHold) {
    const struct {
        const char* first;
        const char* last;
        CAddressRange::ECheck check;
        std::size_t count;  // of a range taken
        const char* text;
    } cases[] = {
        // IPv4 as it always was: any length, inet_addr's forms.
        {"10.0.0.1", "10.0.0.9", CAddressRange::kRange, 9, "10.0.0.1 - 10.0.0.9"},
        {"10.0.0.254", "10.0.1.1", CAddressRange::kRange, 4, "10.0.0.254 - 10.0.1.1"},
        {"10.1", "10.0.0.1", CAddressRange::kRange, 1, "10.0.0.1 - 10.0.0.1"},
        {"10.0.0.9", "10.0.0.1", CAddressRange::kReversed, 0, ""},
        {"255.255.255.254", "255.255.255.255", CAddressRange::kRange, 2,
         "255.255.255.254 - 255.255.255.255"},  // the last address ends a range too
        {"255.255.255.255", "255.255.255.255", CAddressRange::kRange, 1,
         "255.255.255.255 - 255.255.255.255"},
        {"255.255.255.255", "10.0.0.1", CAddressRange::kReversed, 0, ""},
        {"10.0.0.1", "255.255.255.256", CAddressRange::kNoAddresses, 0, ""},
        {"10.0.0.1", "host.test", CAddressRange::kNoAddresses, 0, ""},
        // IPv6 within one /120.
        {"fd00::1", "fd00::40", CAddressRange::kRange, 64, "fd00::1 - fd00::40"},
        {"fd00::1", "fd00::1", CAddressRange::kRange, 1, "fd00::1 - fd00::1"},
        {"fd00::", "fd00::ff", CAddressRange::kRange, 256, "fd00:: - fd00::ff"},
        {"[fd00::10]", "[fd00::12]", CAddressRange::kRange, 3, "fd00::10 - fd00::12"},
        {"fd00::1:0", "fd00::1:3", CAddressRange::kRange, 4, "fd00::1:0 - fd00::1:3"},
        {"fd00::ff", "fd00::100", CAddressRange::kTooWide, 0, ""},  // two /120s
        {"fd00::1", "fd00::1:0", CAddressRange::kTooWide, 0, ""},
        {"fd00::", "fd00::ffff:ffff:ffff:ffff", CAddressRange::kTooWide, 0, ""},  // a /64
        {"fd00::1", "fd01::1", CAddressRange::kTooWide, 0, ""},
        {"fd00::40", "fd00::1", CAddressRange::kReversed, 0, ""},
        {"10.0.0.1", "fd00::1", CAddressRange::kMixedFamilies, 0, ""},
        {"fd00::1", "10.0.0.1", CAddressRange::kMixedFamilies, 0, ""},
        {"fd00::1", "[::1]:79", CAddressRange::kNoAddresses, 0, ""},
        {"fd00::1", "fd00::1/120", CAddressRange::kNoAddresses, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " - " + c.last);
        CAddressRange range;
        ASSERT_EQ(range.Set(c.first, c.last), c.check);
        if (c.check != CAddressRange::kRange) continue;
        EXPECT_EQ(range.Text(), c.text);
        const std::vector<std::string> all = Walk(range);
        EXPECT_EQ(all.size(), c.count);
        EXPECT_EQ(all.back(), range.Last().Text());
    }
}

TEST(AddressRange, AZoneOnTheFirstEndCountsForBothAndTwoZonesAreNoRange) {
    CAddressRange range;
    ASSERT_EQ(range.Set("fe80::1%lo", "fe80::3"), CAddressRange::kRange);
    const std::vector<std::string> all = Walk(range);
    EXPECT_EQ(all, (std::vector<std::string>{"fe80::1%lo", "fe80::2%lo", "fe80::3%lo"}));
    EXPECT_EQ(range.Set("fe80::1", "fe80::3%lo"), CAddressRange::kTooWide);
    // Without a zone a link-local range reaches no link: refused, with the zone named.
    EXPECT_EQ(range.Set("fe80::1", "fe80::3"), CAddressRange::kNoZone);
    EXPECT_NE(CAddressRange::RefusalText(CAddressRange::kNoZone, "fe80::1 - fe80::3")
                  .find("needs the zone of its link"),
              std::string::npos);
    // A refused range leaves the one before.
    EXPECT_EQ(range.Text(), "fe80::1%lo - fe80::3%lo");
}

TEST(AddressRange, TheStepsKeepThePortAndStopAtTheLastAddress) {
    CAddressRange range;
    ASSERT_EQ(range.Set("fd00::fe", "fd00::ff"), CAddressRange::kRange);
    CSocketAddress address = range.First();
    address.SetPort(22);
    ASSERT_TRUE(range.Next(address));
    EXPECT_EQ(address.Text(), "fd00::ff");
    EXPECT_EQ(address.Port(), 22);
    EXPECT_FALSE(range.Next(address));
    EXPECT_EQ(address.Text(), "fd00::ff");
}

TEST(AddressRange, TheRefusalsSayWhatIsWrong) {
    EXPECT_EQ(CAddressRange::RefusalText(CAddressRange::kTooWide, "fd00::1 - fd00::1:0"),
              "A range of IPv6 addresses must lie within one /120 (at most 256 addresses, the "
              "same but for the last two hex digits, such as fd00::1 - fd00::40):\r\n"
              "fd00::1 - fd00::1:0");
    EXPECT_EQ(CAddressRange::RefusalText(CAddressRange::kReversed, "10.0.0.9 - 10.0.0.1"),
              "The first address of the range is above its last address:\r\n"
              "10.0.0.9 - 10.0.0.1");
    EXPECT_EQ(CAddressRange::RefusalText(CAddressRange::kMixedFamilies, "10.0.0.1 - fd00::1"),
              "The two ends of an address range must both be IPv4 or both be IPv6 addresses:\r\n"
              "10.0.0.1 - fd00::1");
}

}  // namespace
