/*
 * Tests the options page against a settings store in a temporary folder. Values enter through the
 * stored settings or the page's setters, and the results are read from the page, the settings and
 * the running options. The write-back happens in the page's destructor, so a test has to end the
 * page's life before it looks at what was saved.
 */
#include "keepalive/keep_alive_options_page.h"

#include <gtest/gtest.h>

#include "platform/settings_store.h"
#include "platform/test_support.h"
#include "foundation/settings.h"

namespace {

TEST(KeepAliveOptionsPage, TimeoutIsKeptWithinOneToSixty) {
    platform::CTempFolder folder("keep-alive-page-");
    platform::CSettingsStore store(folder.Path() + "/Tarnwick.conf");
    CSettings settings(store);
    CKeepAliveOptions running;
    // Pairs of stored and shown value: -3 and 0 are raised to 1, 61 is lowered to 60.
    const std::pair<int, int> cases[] = {{-3, 1}, {0, 1}, {1, 1}, {15, 15}, {60, 60}, {61, 60}};
    for (const auto& [stored, shown] : cases) {
        settings.SetNumber("Keep Alive", "Keep Alive Timeout", stored);
        {
            CKeepAliveOptionsPage page(settings, running);
            EXPECT_EQ(page.Values().timeout, shown) << stored;
            // The setter has limits of its own to meet: 15 becomes 30, 60 becomes 120 and so 60.
            page.SetTimeout(stored * 2);
        }
        EXPECT_EQ(running.timeout, std::clamp(stored * 2, 1, 60)) << stored;
        EXPECT_EQ(settings.GetNumber("Keep Alive", "Keep Alive Timeout", 0), running.timeout);
    }
}

// The check box and the radio buttons are told to the view when the enabling changed with them.
TEST(KeepAliveOptionsPage, ChoicesThatChangeTheEnablingAreTold) {
    platform::CTempFolder folder("keep-alive-page-");
    platform::CSettingsStore store(folder.Path() + "/Tarnwick.conf");
    CSettings settings(store);
    CKeepAliveOptions running;
    CKeepAliveOptionsPage page(settings, running);
    // Switched off before the signal is connected, so the count starts at 0 with the controls
    // disabled.
    page.SetKeepAlive(false);
    int told = 0;
    page.Changed().Connect([&told] { ++told; });
    page.SetProtocol(CKeepAliveOptions::kTime);  // everything is off while keep-alive is off
    EXPECT_EQ(told, 0);
    page.SetKeepAlive(true);
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(page.Enabling().timeHost);
    page.SetProtocol(CKeepAliveOptions::kPing);
    EXPECT_EQ(told, 2);
    EXPECT_TRUE(page.Enabling().pingHost);
    page.SetProtocol(CKeepAliveOptions::kPing);
    EXPECT_EQ(told, 2);
}

}  // namespace
