/*
 * Tests the page model by itself, on settings that belong to the scope. Destroying a page writes
 * its values to those settings and making another reads them back, which is how the tests check
 * what persists. In between they call the user's actions and compare the stored fields, the shown
 * controls and the control states.
 */
#include "dns/ns_lookup_page.h"

#include <gtest/gtest.h>

#include "dns/search_types.h"
#include "foundation/settings.h"
#include "platform/event_loop.h"
#include "platform/settings_store.h"
#include "platform/test_support.h"
#include "shell/tarnwick_dlg.h"
#include "shell/test_dlg_scope.h"
#include "shell/test_main_view.h"

using namespace platform;

namespace {

class NSLookUpPageTest : public ::testing::Test {
protected:
    // Hands out a pointer so that a test can destroy the page with reset() and then look at what
    // its destructor wrote.
    std::unique_ptr<CNSLookUpPage> MakePage() {
        return std::make_unique<CNSLookUpPage>(settings, dlg.HostInput());
    }

    CDlgTestScope scope;
    CSettings& settings = scope.settings;
    CTarnwickDlg& dlg = scope.dlg;
};

TEST_F(NSLookUpPageTest, DefaultsAndTheStoredIndexOfTheSearchType) {
    auto page = MakePage();
    const CNSLookUpPage::CFields& fields = page->Fields();
    EXPECT_EQ(fields.typeOfSearch, kGetHostByX);
    EXPECT_TRUE(fields.verbose && fields.clearOutput && fields.recursionDesired);
    EXPECT_EQ(fields.protocol, 0);
    EXPECT_FALSE(page->ControlStates().nameServer.enabled);  // the platform resolver needs none
    EXPECT_EQ(page->Focus(), CFunctionPage::EFocus::kQuery);
    // The destructor writes the settings; the default of -1 below would betray a key that was not
    // written.
    page.reset();
    EXPECT_EQ(settings.GetNumber(CNSLookUpPage::kSection, "Search Type", -1), 0);
    EXPECT_EQ(settings.GetNumber(CNSLookUpPage::kSection, "Verbose Format", -1), 1);

    // Set after the old page has gone, as its destructor would overwrite them. Index 12 is MX,
    // which forces no protocol, so the stored TCP survives; GetHostByX would turn it into UDP.
    settings.SetNumber(CNSLookUpPage::kSection, "Search Type", 12);
    settings.SetNumber(CNSLookUpPage::kSection, "Verbose Format", 0);
    settings.SetNumber(CNSLookUpPage::kSection, "Protocol", 1);
    page = MakePage();
    EXPECT_EQ(page->Fields().typeOfSearch, "MX - Mail exchange");
    EXPECT_FALSE(page->Fields().verbose);
    EXPECT_EQ(page->Fields().protocol, 1);
    EXPECT_TRUE(page->ControlStates().nameServer.enabled);
}

TEST_F(NSLookUpPageTest, ZoneTransferForcesTcpAndThePlatformResolverUdp) {
    auto page = MakePage();
    page->OnTypeSelected("AXFR - Transfer of an entire zone");
    EXPECT_EQ(page->Fields().protocol, 1);
    EXPECT_EQ(page->Controls().protocol, 1);
    EXPECT_FALSE(page->ControlStates().protocol.enabled);
    page->OnTypeSelected("A - Address");
    EXPECT_EQ(page->Fields().protocol, 1);  // TCP stays selected
    EXPECT_TRUE(page->ControlStates().protocol.enabled);
    page->OnTypeSelected(std::string(kGetHostByX));
    EXPECT_EQ(page->Fields().protocol, 0);
    EXPECT_FALSE(page->ControlStates().protocol.enabled);
    EXPECT_FALSE(page->ControlStates().nameServer.enabled);
}

TEST_F(NSLookUpPageTest, EnableAndTheTwoViews) {
    auto page = MakePage();
    // MX leaves every control of the main view enabled. With GetHostByX the name server and
    // protocol would be disabled anyway, and Enable(false) would show nothing about them.
    page->OnTypeSelected("MX - Mail exchange");
    page->Enable(false);
    // A reference into the page, so the later checks see each change without asking again.
    const auto& c = page->ControlStates();
    EXPECT_FALSE(c.query.enabled || c.nameServer.enabled || c.typeList.enabled ||
                 c.protocol.enabled || c.optionsToggle.enabled);
    EXPECT_TRUE(c.query.shown && !c.verbose.shown);
    page->Enable(true);
    page->OnOptionsToggled();
    EXPECT_TRUE(c.verbose.shown && c.clearOutput.shown && c.recursionDesired.shown);
    EXPECT_FALSE(c.query.shown || c.nameServer.shown || c.typeList.shown || c.protocol.shown);
    EXPECT_TRUE(c.verbose.enabled && c.optionsToggle.enabled);
    page->OnOptionsToggled();
    EXPECT_TRUE(c.query.shown && !c.verbose.shown);
}

TEST_F(NSLookUpPageTest, RecentListsLoadWithoutDuplicatesAndStoreTrimmed) {
    // Names that differ in case alone are one entry.
    settings.SetText(CNSLookUpPage::kSection, "Name Servers", "ns1.x;NS1.X;");
    // Reading ends at the empty item between the two semicolons, so c.x is not loaded; the blanks
    // around a.x are cut.
    settings.SetText(CNSLookUpPage::kSection, "Recent List", " a.x ;b.x;;c.x;");
    auto page = MakePage();
    EXPECT_EQ(page->NameServerRecent().Items(), (std::vector<std::string>{"ns1.x"}));
    EXPECT_EQ(page->QueryRecent().Items(), (std::vector<std::string>{"a.x", "b.x"}));
    page->OnAfterRun();  // empty fields take the first items
    EXPECT_EQ(page->Fields().query, "a.x");
    EXPECT_EQ(page->Fields().nameServer, "ns1.x");
    // Writes the control directly, so that OnStore alone does the trimming.
    page->EditControls().query = "  spaced.x \t";
    page->OnStore();
    EXPECT_EQ(page->Fields().query, "spaced.x");
    page.reset();
    // "ns1" is the beginning of "ns1.x" but stays an entry of its own: duplicates are compared as
    // whole texts.
    settings.SetText(CNSLookUpPage::kSection, "Name Servers", "ns1.x;ns1;");
    EXPECT_EQ(MakePage()->NameServerRecent().Items(), (std::vector<std::string>{"ns1.x", "ns1"}));
}

TEST_F(NSLookUpPageTest, CommandLineKeys) {
    auto page = MakePage();
    page->ReadCommandLine("NSLookUp://10.0.0.53?Query=mailhost?Type Of Search=MX?Protocol=TCP");
    EXPECT_EQ(page->Fields().nameServer, "10.0.0.53");
    EXPECT_EQ(page->Fields().query, "mailhost");
    EXPECT_EQ(page->Fields().typeOfSearch, "MX - Mail exchange");
    EXPECT_EQ(page->Fields().protocol, 1);
    // Values that match nothing in the tables leave the type and the protocol as the line before
    // set them.
    page->ReadCommandLine("NSLookUp://x?Type Of Search=nothing?Protocol=SCTP");
    EXPECT_EQ(page->Fields().typeOfSearch, "MX - Mail exchange");
    EXPECT_EQ(page->Fields().protocol, 1);
    page->ReadCommandLine("NSLookUp://x?Type Of Search=GetHostByX?Protocol=UDP");
    EXPECT_EQ(page->Fields().typeOfSearch, kGetHostByX);
    EXPECT_EQ(page->Fields().protocol, 0);
    page->ReadCommandLine("NSLookUp://x?Type Of Search=PTR");
    EXPECT_EQ(page->Fields().typeOfSearch, "PTR - Domain name pointer");
}

TEST_F(NSLookUpPageTest, SmartAddressSplittingTakesTheHostPart) {
    auto page = MakePage();
    // Without this option the page leaves typed addresses whole.
    ASSERT_TRUE(dlg.SmartAddressSplitting());
    // Typed one character at a time, as the combo reports each edit.
    std::string typed;
    for (char c : std::string("user@host.x")) {
        // Each character is added to what the page shows now, not to the raw input, so a split
        // made halfway is carried on from the part that was left.
        typed = page->Controls().query + c;
        page->OnQueryEdited(typed);
    }
    EXPECT_EQ(page->Controls().query, "host.x");
    EXPECT_EQ(page->Fields().query, "host.x");
    page->OnNameServerEdited("admin@ns.x");
    EXPECT_EQ(page->Fields().nameServer, "ns.x");
}

}  // namespace
