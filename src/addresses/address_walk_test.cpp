#include "addresses/address_walk.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "platform/test_support.h"

using platform::CSocketAddress;

namespace {

std::vector<std::string> Walk(CAddressWalk& walk) {
    std::vector<std::string> texts;
    CSocketAddress address;
    for (bool more = walk.First(address); more; more = walk.Next(address)) {
        texts.push_back(address.Text());
    }
    return texts;
}

TEST(AddressWalk, RangesOfEitherFamilyFromFirstToLast) {
    const struct {
        const char* first;
        const char* last;
        std::vector<std::string> addresses;
    } cases[] = {
        {"10.0.0.254", "10.0.1.1", {"10.0.0.254", "10.0.0.255", "10.0.1.0", "10.0.1.1"}},
        {"10.0.0.7", "10.0.0.7", {"10.0.0.7"}},
        {"fd00::fe", "fd00::ff", {"fd00::fe", "fd00::ff"}},
        {"[fd00:9::1]", "fd00:9::3", {"fd00:9::1", "fd00:9::2", "fd00:9::3"}},
        {"fe80::1%lo", "fe80::2", {"fe80::1%lo", "fe80::2%lo"}},
    };
    for (const auto& c : cases) {
        CAddressWalk walk;
        ASSERT_EQ(walk.SetRange(c.first, c.last), CAddressRange::kRange) << c.first;
        EXPECT_FALSE(walk.FromFile());
        EXPECT_EQ(Walk(walk), c.addresses) << c.first;
    }
}

TEST(AddressWalk, AFileMixingFamiliesGivesBothInItsOrderAndARangeReplacesIt) {
    platform::CTempFolder folder("tarnwick-walk-");
    const std::string path = folder.Path() + "/hosts";
    std::ofstream(path) << "# both\nfd00:69:9::5 alpha6\n10.69.9.7 four\nname only\n"
                           "fd00:69:9::17\n10.69.9.1 # last\n";
    CAddressWalk walk;
    ASSERT_TRUE(walk.SetFile(path));
    EXPECT_TRUE(walk.FromFile());
    EXPECT_EQ(Walk(walk), (std::vector<std::string>{"fd00:69:9::5", "10.69.9.7", "fd00:69:9::17",
                                                    "10.69.9.1"}));
    // A refused range leaves the file walk; a range taken replaces it.
    EXPECT_EQ(walk.SetRange("fd00::1", "fd00::1:0"), CAddressRange::kTooWide);
    EXPECT_TRUE(walk.FromFile());
    EXPECT_FALSE(walk.SetFile(folder.Path() + "/missing"));
    EXPECT_TRUE(walk.FromFile());
    ASSERT_EQ(walk.SetRange("fd00::1", "fd00::2"), CAddressRange::kRange);
    EXPECT_EQ(Walk(walk), (std::vector<std::string>{"fd00::1", "fd00::2"}));
}

TEST(AddressWalk, AFileWithoutAddressesHasNoFirst) {
    platform::CTempFolder folder("tarnwick-walk-");
    const std::string path = folder.Path() + "/hosts";
    std::ofstream(path) << "# none\nlocalhost\n";
    CAddressWalk walk;
    ASSERT_TRUE(walk.SetFile(path));
    EXPECT_TRUE(Walk(walk).empty());
}

}  // namespace
