/*
 * Checks the page model without running a query: a test makes a page over the settings of a test
 * window, drives it by edits, clicks or a command line, and reads Controls (what is shown) or
 * Fields (what is in force). The page saves in its destructor, so tests of saved values end the
 * page's block before they look at the settings. One test covers the Quote Of The Day page, whose
 * host box treats "@" differently.
 */
#include "tcpquery/whois_page.h"

#include <gtest/gtest.h>

#include "shell/test_dlg_scope.h"
#include "tcpquery/quote_of_day_page.h"

namespace {

class WhoIsPageTest : public ::testing::Test {
protected:
    CDlgTestScope scope;
};

TEST_F(WhoIsPageTest, ClearRecentListsEmptiesTheHostAndQueryListsAndKeepsTheTexts) {
    CWhoIsPage page(scope.settings, scope.dlg.HostInput());
    page.RecentHosts().AddUntrimmed("whois.example");
    page.RecentQueries().AddUntrimmed("example.org");
    page.OnHostEdited("typed.example");
    page.ClearRecentLists();
    EXPECT_TRUE(page.RecentHosts().Items().empty());
    EXPECT_TRUE(page.RecentQueries().Items().empty());
    EXPECT_EQ(page.Controls().host, "typed.example");
}

TEST_F(WhoIsPageTest, TwoRecentListsInTheirOwnValues) {
    // A semicolon ends an item, so a host may keep its ":port"; the first item is the one an empty
    // box is given.
    scope.settings.SetText("WhoIs", "Recent Host List", "whois.example:4343;whois.example;");
    scope.settings.SetText("WhoIs", "Recent Query List", "example.test;");
    {
        CWhoIsPage page(scope.settings, scope.dlg.HostInput());
        EXPECT_EQ(page.RecentHosts().Items(),
                  (std::vector<std::string>{"whois.example:4343", "whois.example"}));
        EXPECT_EQ(page.RecentQueries().Items(), std::vector<std::string>{"example.test"});
        // After a run an empty box gets the first item of its own list.
        page.OnHostEdited("");
        // Only the host box is empty now, so the run must leave this text alone.
        page.OnQueryEdited("typed");
        page.OnAfterRun();
        EXPECT_EQ(page.Controls().host, "whois.example:4343");
        EXPECT_EQ(page.Controls().query, "typed");
        EXPECT_EQ(page.Focus(), CWhoIsPage::EFocus::kHost);
        page.OnQueryEdited("");
        page.OnAfterRun();
        EXPECT_EQ(page.Controls().query, "example.test");
        std::string query = "other.test";
        // Goes in front of "example.test", as the saved list shows below.
        page.RecentQueries().Add(query);
        page.OnClearOutputClicked(false);
        // The click has changed the controls only; without this store the destructor would save
        // the old value.
        page.OnStore();
    }
    EXPECT_EQ(scope.settings.GetText("WhoIs", "Recent Query List"), "other.test;example.test;");
    EXPECT_EQ(scope.settings.GetText("WhoIs", "Recent Host List"),
              "whois.example:4343;whois.example;");
    // The fallback passed is 1, so a 0 can only come from the saved value.
    EXPECT_EQ(scope.settings.GetNumber("WhoIs", "Clear Output", 1), 0);
}

TEST_F(WhoIsPageTest, QueryAtHostIsTakenApartInEitherCombo) {
    scope.dlg.OnInitDialog();
    CWhoIsPage page(scope.settings, scope.dlg.HostInput());
    page.OnHostEdited("example.test@whois.example");
    // The values left out take their defaults, so the comparison also proves that following,
    // protocol and timeout were not touched. Fields has both parts with no OnStore call in
    // between.
    EXPECT_EQ(page.Fields(), (CWhoIsPage::CValues{"whois.example", "example.test", true}));
    page.OnQueryEdited("other.test@whois.other");
    EXPECT_EQ(page.Controls(), (CWhoIsPage::CValues{"whois.other", "other.test", true}));
    EXPECT_EQ(page.Focus(), CWhoIsPage::EFocus::kHost);
    // The command line fills the fields and OnShow brings them to the controls. There is no "@"
    // here, so the host keeps its port.
    page.ReadCommandLine("WhoIs://whois.example:4343?Query=x");
    page.OnShow();
    EXPECT_EQ(page.Controls(), (CWhoIsPage::CValues{"whois.example:4343", "x", true}));
}

// A query typed after a run asks no focus of its own: the keys stay in the query box. Only a
// split ("x@host") moves the focus to the host, and the caret stays where the user types;
// the page's own requests (after a run) select the text, so typing replaces it.
TEST_F(WhoIsPageTest, TypingAQueryKeepsTheFocusUnlessItSplits) {
    scope.dlg.OnInitDialog();
    CWhoIsPage page(scope.settings, scope.dlg.HostInput());
    int changes = 0;
    // Recorded inside the change signal, to see what a listener is told at that moment.
    bool asked = false, selects = false;
    page.Changed().Connect([&] {
        ++changes;
        asked = page.FocusAsked();
        selects = page.FocusSelectsText();
    });
    page.OnAfterRun();
    EXPECT_TRUE(asked);
    EXPECT_TRUE(selects);
    for (const char* text : {"e", "ex", "example.test"}) {
        // Reset for each text, or the request made after the run would still count.
        asked = false;
        page.OnQueryEdited(text);
        EXPECT_FALSE(asked) << text;
        // The check above covers the signal; this one covers the state once the edit is over.
        EXPECT_FALSE(page.FocusAsked()) << text;
    }
    page.OnQueryEdited("example.test@whois.example");
    EXPECT_TRUE(asked);
    EXPECT_FALSE(selects);
    EXPECT_EQ(page.Focus(), CWhoIsPage::EFocus::kHost);
    EXPECT_GT(changes, 0);
}

TEST_F(WhoIsPageTest, QuoteOfDayKeepsOnlyTheHostPart) {
    scope.settings.SetText("Quote Of The Day", "Recent List", "qotd.example;");
    scope.dlg.OnInitDialog();
    CQuoteOfDayPage page(scope.settings, scope.dlg.HostInput());
    // Scheme, user and path all go, leaving "qotd.other". On the WhoIs page the part before "@"
    // would become the query.
    page.OnHostEdited("http://joe@qotd.other/path");
    EXPECT_EQ(page.Controls().host, "qotd.other");
    page.OnHostEdited("");
    page.OnAfterRun();
    EXPECT_EQ(page.Controls().host, "qotd.example");
    EXPECT_EQ(page.Fields().host, "");  // the next store takes it
    // A command line replaces the host that the run had filled in.
    page.ReadCommandLine("Quote Of The Day://q.example");
    page.OnShow();
    EXPECT_EQ(page.Controls().host, "q.example");
}

}  // namespace

namespace {

TEST(WhoIsPageKeys, FollowReferralsProtocolAndTimeoutRoundTrip) {
    CDlgTestScope scope;
    CWhoIsPage page(scope.settings, scope.dlg.HostInput());
    // "Follow Referrals" without a value reads as on, "Both" is index 2, and a timeout of 0 is
    // raised to 1.
    page.ReadCommandLine("WhoIs://h.test?Query=q?Follow Referrals?Protocol=Both?Timeout=0");
    EXPECT_TRUE(page.Fields().followReferrals);
    EXPECT_EQ(page.Fields().protocol, 2);
    EXPECT_EQ(page.Fields().timeout, 1);  // at least a second
    page.OnShow();
    // Following is written out with its "=1", and the timeout is missing from the text.
    EXPECT_EQ(page.GetParameterString(), "WhoIs://h.test?Query=q?Follow Referrals=1?Protocol=Both");
    // A protocol that names none keeps the one before; the command line refuses it with the list.
    page.ReadCommandLine("WhoIs://h.test?Protocol=Gopher?Follow Referrals=0");
    EXPECT_EQ(page.Fields().protocol, 2);
    EXPECT_FALSE(page.Fields().followReferrals);
    // The page passes over an unknown name in silence, so this separate check is what finds it.
    // The choices come in index order, 0 to 2.
    const auto unknown = FindUnknownChoice("WhoIs", "WhoIs://h?Protocol=Gopher", {});
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->choices, "WhoIs, RDAP, Both");
}

TEST(WhoIsPageKeys, StoredValuesComeBackAndBadOnesReadAsDefaults) {
    CDlgTestScope scope;
    {
        // The block ends the page, which saves the clicks that OnStore took in.
        CWhoIsPage page(scope.settings, scope.dlg.HostInput());
        page.OnFollowReferralsClicked(true);
        page.OnProtocolSelected(1);
        page.OnStore();
    }
    EXPECT_EQ(scope.settings.GetNumber("WhoIs", "Follow Referrals", 0), 1);
    EXPECT_EQ(scope.settings.GetNumber("WhoIs", "Protocol", 0), 1);
    // Past the last index, so it reads as 0, while the timeout below goes to its nearest bound,
    // 600, and not to its default of 15.
    scope.settings.SetNumber("WhoIs", "Protocol", 7);
    scope.settings.SetNumber("WhoIs", "Timeout", 100000);
    CWhoIsPage page(scope.settings, scope.dlg.HostInput());
    EXPECT_EQ(page.Fields().protocol, 0);
    EXPECT_EQ(page.Fields().timeout, 600);
    EXPECT_TRUE(page.Fields().followReferrals);
}

}  // namespace
