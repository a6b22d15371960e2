/*
 * Drives the Time page as a user, a run and the command line would, and checks the two sides of
 * its state: Controls(), what is shown, and Fields(), what has been stored. A test writes its
 * settings before it makes the page, since the constructor reads them, and lets the page go before
 * it reads them back. The clock test goes through the main dialog and its event loop, because the
 * dialog supplies the text.
 */
#include "timesync/time_page.h"

#include <gtest/gtest.h>

#include "platform/test_recorder.h"
#include "shell/test_dlg_scope.h"
#include "timesync/time_group.h"

namespace {

class TimePageTest : public ::testing::Test {
protected:
    CDlgTestScope scope;
};

TEST_F(TimePageTest, StoredDaytimeOpensWithTheCheckBoxDisabledAndCleared) {
    scope.settings.SetNumber("Time", "Protocol", 1);
    // The tick is stored on purpose: the page must drop it because Daytime is the stored service.
    scope.settings.SetNumber("Time", "Synchronize PC Clock", 1);
    CTimePage page(scope.settings, scope.dlg.HostInput());
    EXPECT_EQ(page.Controls().service, CTimePage::kDaytime);
    EXPECT_FALSE(page.Controls().synchronize);
    EXPECT_FALSE(page.SynchronizeEnabled());
    EXPECT_EQ(page.Focus(), CTimePage::EFocus::kHost);
}

TEST_F(TimePageTest, ServiceClicksEnableTheCheckBoxAndTheEnableOperationClearsIt) {
    scope.settings.SetNumber("Time", "Synchronize PC Clock", 1);
    CTimePage page(scope.settings, scope.dlg.HostInput());
    EXPECT_TRUE(page.Controls().synchronize);
    page.OnServiceClicked(CTimePage::kDaytime);
    EXPECT_FALSE(page.SynchronizeEnabled());
    EXPECT_TRUE(page.Controls().synchronize);  // the tick stays for now
    page.OnServiceClicked(CTimePage::kSntp);
    EXPECT_TRUE(page.SynchronizeEnabled());
    page.OnServiceClicked(CTimePage::kDaytime);
    // Disabling also runs the enable operation, which drops the tick that the service click left
    // in place.
    page.Enable(false);  // a run starts
    EXPECT_FALSE(page.IsEnabled());
    EXPECT_FALSE(page.Fields().synchronize);
    page.Enable(true);
    EXPECT_TRUE(page.IsEnabled());
    EXPECT_FALSE(page.SynchronizeEnabled());
    page.OnServiceClicked(CTimePage::kTime);
    // The click reaches the control alone and OnStore carries it to the fields. Enable(true) then
    // keeps the tick, because the service is Time again.
    page.OnSynchronizeClicked(true);
    page.OnStore();
    page.Enable(true);
    EXPECT_TRUE(page.SynchronizeEnabled());
    EXPECT_TRUE(page.Controls().synchronize);
}

TEST_F(TimePageTest, SettingsOfThePage) {
    // Blanks around an entry are trimmed, and neither the empty entry nor the one-character "x" is
    // in the list that comes out.
    scope.settings.SetText("Time", "Recent List", "ntp.example; time.example ;;x;");
    scope.settings.SetNumber("Time", "Protocol", 7);  // no such service: shown as Time
    {
        // The inner block ends the page's life, so its destructor has written the section before
        // the checks below read it.
        CTimePage page(scope.settings, scope.dlg.HostInput());
        EXPECT_EQ(page.RecentList().Items(),
                  (std::vector<std::string>{"ntp.example", "time.example"}));
        EXPECT_EQ(page.Controls().service, CTimePage::kTime);
        page.OnServiceClicked(CTimePage::kSntp);
        page.OnSynchronizeClicked(true);
        page.OnStore();
    }
    EXPECT_EQ(scope.settings.GetNumber("Time", "Protocol", 0), 2);
    EXPECT_EQ(scope.settings.GetNumber("Time", "Synchronize PC Clock", 0), 1);
    EXPECT_EQ(scope.settings.GetText("Time", "Recent List"), "ntp.example;time.example;");
}

TEST_F(TimePageTest, ServerEditsAndTheAfterRunRequest) {
    scope.settings.SetText("Time", "Recent List", "ntp.example;");
    scope.dlg.OnInitDialog();
    CTimePage page(scope.settings, scope.dlg.HostInput());
    page.OnServerEdited("joe@time.example");
    EXPECT_EQ(page.Controls().server, "time.example");
    page.OnServerEdited("  host:37 ");
    EXPECT_EQ(page.Fields().server, "host:37");  // as typed: no port is taken from it
    // With the server empty, OnAfterRun puts the recent entry into the control and leaves the
    // field empty, so the two sides differ here.
    page.OnServerEdited("");
    page.OnAfterRun();
    EXPECT_EQ(page.Controls().server, "ntp.example");
    EXPECT_EQ(page.Fields().server, "");
}

TEST_F(TimePageTest, CommandLineKeys) {
    struct SCase {
        const char* parameters;
        CTimePage::CValues fields;
    };
    const SCase cases[] = {
        {"Time://ntp.example?Service=SNTP", {"ntp.example", 2, false}},
        {"Time://ntp.example?Service=Daytime", {"ntp.example", 1, false}},
        {"Time://ntp.example?Service=sntp", {"ntp.example", 0, false}},  // case counts
        {"Time://?Service=SNTP?Synchronize Local Clock", {"", 2, true}},
        {"Time://h?Synchronize Local Clock=0", {"h", 0, false}},
        {"Time://h?Synchronize Local Clock=yes", {"h", 0, false}},  // not a number: unchanged
    };
    for (const SCase& c : cases) {
        scope.settings.DeleteSection("Time");  // what the page before wrote
        CTimePage page(scope.settings, scope.dlg.HostInput());
        page.ReadCommandLine(c.parameters);
        EXPECT_EQ(page.Fields(), c.fields) << c.parameters;
    }
}

TEST_F(TimePageTest, TheMainWindowKeepsTheClockWhileTheTabIsShown) {
    CTimeGroup group(scope.dlg);
    CTimePage& page = group.Page();
    EXPECT_EQ(page.ClockText(), "23:59:59");
    scope.dlg.SelectFunction(CTarnwickDlg::kTime);
    EXPECT_NE(page.ClockText(), "23:59:59");  // shown at once
    page.SetClockText("");
    // 450 ms hold two ticks of 200 ms with 50 ms to spare; the same wait after leaving the tab
    // shows that none comes.
    platform::RunFor(scope.loop, std::chrono::milliseconds(450));
    EXPECT_FALSE(page.ClockText().empty());  // timer 5 ticks every 200 ms
    scope.dlg.SelectFunction(CTarnwickDlg::kPing);
    page.SetClockText("");
    platform::RunFor(scope.loop, std::chrono::milliseconds(450));
    EXPECT_EQ(page.ClockText(), "");  // leaving the tab stops it
}

TEST_F(TimePageTest, ClockTextHasHoursWithoutALeadingZero) {
    // The expected hours are UTC: 941256309 is 14709 seconds past midnight, 4 h 5 min 9 s, and the
    // second value is 36000 seconds, ten hours, later.
    platform::CScopedEnv utc("TZ", "UTC", true);
    EXPECT_EQ(CTarnwickDlg::ClockText(941256309), "4:05:09");
    EXPECT_EQ(CTarnwickDlg::ClockText(941292309), "14:05:09");
    EXPECT_EQ(CTarnwickDlg::ClockText(0), "0:00:00");
}

}  // namespace
