#include "tcpquery/finger_page.h"

#include <gtest/gtest.h>

#include "shell/test_dlg_scope.h"

namespace {

class FingerPageTest : public ::testing::Test {
protected:
    // The options the page follows are read by the main window at its start.
    void Options(bool smartSplitting, bool deObfuscate) {
        scope.settings.SetSwitch("Options", "Smart Address Splitting", smartSplitting);
        scope.settings.SetSwitch("Options", "DeObfuscate Addresses", deObfuscate);
        scope.dlg.OnInitDialog();
    }
    CDlgTestScope scope;
};

TEST_F(FingerPageTest, ReadsItsSectionWhenMadeAndWritesItWhenGone) {
    scope.settings.SetText("Finger", "Recent List", " x ;y;;z;");
    scope.settings.SetNumber("Finger", "Verbose Format", 1);
    {
        CFingerPage page(scope.settings, scope.dlg.HostInput());
        EXPECT_EQ(page.RecentList().Items(), (std::vector<std::string>{"x", "y"}));
        EXPECT_TRUE(page.Controls().clearOutput);  // default 1
        EXPECT_TRUE(page.Controls().verbose);
        page.OnClearOutputClicked(false);
        page.OnStore();
        std::string item = "bob@h";
        page.RecentList().Add(item);
    }
    EXPECT_EQ(scope.settings.GetText("Finger", "Recent List"), "bob@h;x;y;");
    EXPECT_EQ(scope.settings.GetNumber("Finger", "Clear Output", 1), 0);
    EXPECT_EQ(scope.settings.GetNumber("Finger", "Verbose Format", 0), 1);

    scope.settings.SetText("Finger", "Recent List", "Host1;HOST1;host;");
    CFingerPage again(scope.settings, scope.dlg.HostInput());
    EXPECT_EQ(again.RecentList().Items(), (std::vector<std::string>{"Host1", "host"}));
}

TEST_F(FingerPageTest, UserAtHostIsTakenApartInEitherBox) {
    struct SCase {
        bool smart, deObfuscate, inQuery;
        const char* typed;
        const char* host;
        const char* query;
    };
    const SCase cases[] = {
        {true, true, false, "bob@h.example", "h.example", "bob"},
        {true, true, true, "bob@h.example", "h.example", "bob"},
        {false, true, false, "bob@h.example", "bob@h.example", ""},
        {true, true, false, "bob@3232235777", "192.168.1.1", "bob"},
        {true, false, false, "bob@3232235777", "3232235777", "bob"},
        {true, true, false, "bob@", "", "bob"},
        {true, true, false, "h.example", "h.example", ""},
        {true, true, false, " h.example ", "h.example", ""},  // stored trimmed
        // IPv6 hosts stay whole, with their brackets, port and zone.
        {true, true, false, "bob@[fd00::1]:79", "[fd00::1]:79", "bob"},
        {true, true, true, "bob@fe80::1%eth0", "fe80::1%eth0", "bob"},
        {true, true, false, "fd00::1", "fd00::1", ""},
    };
    for (const SCase& c : cases) {
        Options(c.smart, c.deObfuscate);
        CFingerPage page(scope.settings, scope.dlg.HostInput());
        if (c.inQuery) {
            page.OnQueryEdited(c.typed);
        } else {
            page.OnHostEdited(c.typed);
        }
        EXPECT_EQ(page.Fields().host, c.host) << c.typed;
        EXPECT_EQ(page.Fields().query, c.query) << c.typed;
        if (c.smart && std::string_view(c.typed).find('@') != std::string_view::npos) {
            EXPECT_EQ(page.Controls().host, c.host) << c.typed;  // shown again
            EXPECT_EQ(page.Controls().query, c.query) << c.typed;
            if (c.inQuery) {
                EXPECT_EQ(page.Focus(), CFingerPage::EFocus::kHost);
            }
        }
    }
}

TEST_F(FingerPageTest, SelectingARecentItemSplitsItAndEmptiesTheQuery) {
    Options(true, true);
    CFingerPage page(scope.settings, scope.dlg.HostInput());
    std::string plain = "plain.example", user = "bob@h.example";
    page.RecentList().Add(plain);
    page.RecentList().Add(user);
    page.OnQueryEdited("old");
    page.OnHostSelected(1);
    EXPECT_EQ(page.Fields().host, "plain.example");
    EXPECT_EQ(page.Fields().query, "");
    page.OnHostSelected(0);
    EXPECT_EQ(page.Controls().host, "h.example");
    EXPECT_EQ(page.Controls().query, "bob");
    EXPECT_EQ(page.Focus(), CFingerPage::EFocus::kHost);
}

TEST_F(FingerPageTest, AfterRunRefillsOnlyWhenHostAndQueryAreEmpty) {
    Options(true, true);
    CFingerPage page(scope.settings, scope.dlg.HostInput());
    std::string item = "bob@h.example";
    page.RecentList().Add(item);
    page.OnQueryEdited("alice");
    page.OnAfterRun();
    EXPECT_EQ(page.Fields().host, "");
    EXPECT_EQ(page.Fields().query, "alice");
    page.OnQueryEdited("");
    page.OnAfterRun();
    EXPECT_EQ(page.Fields().host, "h.example");
    EXPECT_EQ(page.Fields().query, "bob");
    EXPECT_EQ(page.Focus(), CFingerPage::EFocus::kHost);
}

TEST_F(FingerPageTest, CommandLineKeysAndTheShowRequest) {
    Options(true, true);
    CFingerPage page(scope.settings, scope.dlg.HostInput());
    page.OnQueryEdited("kept");
    page.ReadCommandLine("Finger://h.example?Timeout=3");
    EXPECT_EQ(page.Fields().host, "h.example");
    EXPECT_EQ(page.Fields().query, "kept");  // an absent key leaves its field
    page.ReadCommandLine("Finger://?Query=user");
    EXPECT_EQ(page.Fields().host, "");
    EXPECT_EQ(page.Fields().query, "user");
    page.ReadCommandLine("Finger://bob@h.example");
    page.OnShow();  // the show request splits the host
    EXPECT_EQ(page.Controls().host, "h.example");
    EXPECT_EQ(page.Controls().query, "bob");
}

}  // namespace
