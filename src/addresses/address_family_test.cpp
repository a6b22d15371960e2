/*
 * Tests the two sources of a family: a stored number and the keys of a parameter string. The first
 * test writes each number to a settings store in a temporary folder and loads it back, so the
 * range check of the load is tested along with both conversions. The second needs no store, as the
 * keys are read from the string alone.
 */
#include "addresses/address_family.h"

#include <gtest/gtest.h>

#include "foundation/settings.h"
#include "platform/test_support.h"

namespace {

using platform::EAddressFamily;

TEST(AddressFamily, StoredNumbersReadAsTheChoicesAndAnythingElseAsTheSystemOrder) {
    platform::CTempFolder folder("family-");
    platform::CSettingsStore store(folder.Path() + "/Tarnwick.conf");
    EXPECT_EQ(Load(CSettings(store)).addressFamily, 0);  // missing
    const struct {
        // What is stored and what the load must make of it: 5, -4 and 46 all read as 0, so 46 is
        // not taken for its leading 4.
        std::int32_t stored, read;
        EAddressFamily family;
    } cases[] = {{0, 0, EAddressFamily::kAny},   {4, 4, EAddressFamily::kIPv4},
                 {6, 6, EAddressFamily::kIPv6},  {5, 0, EAddressFamily::kAny},
                 {-4, 0, EAddressFamily::kAny},  {46, 0, EAddressFamily::kAny}};
    for (const auto& c : cases) {
        store.SetNumber("Options", "Address Family", c.stored);
        const std::int32_t read = Load(CSettings(store)).addressFamily;
        EXPECT_EQ(read, c.read) << c.stored;
        EXPECT_EQ(AddressFamilyFromNumber(read), c.family) << c.stored;
        // The way back is compared with the number read, not the one stored: 5 gives kAny, and
        // kAny gives 0.
        EXPECT_EQ(AddressFamilyNumber(c.family), c.read) << c.stored;
    }
    store.SetText("Options", "Address Family", "IPv6");  // no number
    EXPECT_EQ(Load(CSettings(store)).addressFamily, 0);
}

TEST(AddressFamily, TheKeysOfAParameterString) {
    const struct {
        const char* parameters;
        std::optional<EAddressFamily> family;
    } cases[] = {
        {"Ping://fd00::1?Timeout=5", std::nullopt},
        {"Ping://host.test?IPv6", EAddressFamily::kIPv6},
        {"Ping://host.test?IPv4?Activate", EAddressFamily::kIPv4},
        {"Finger://host.test?IPv6=1", EAddressFamily::kIPv6},
        {"Finger://host.test?IPv6=0", std::nullopt},
        {"Finger://host.test?IPv6=yes", std::nullopt},  // no number: as if absent
        {"Finger://host.test?IPv4?IPv6", std::nullopt},  // both: neither is forced
        {"Finger://host.test?IPv4=0?IPv6", EAddressFamily::kIPv6},
        {"Finger://host.test?ipv6", std::nullopt},  // keys are compared byte for byte
        {"?IPv4", EAddressFamily::kIPv4},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AddressFamilyKey(c.parameters), c.family) << c.parameters;
    }
}

}  // namespace
