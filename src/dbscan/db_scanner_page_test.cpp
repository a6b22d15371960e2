/*
 * Checks the page model against a settings store in a temporary folder: the repair of stored
 * values, the writing at the end of the page's life, the order of the range and the enabling of
 * the controls. Typing is imitated by changing EditControls and then calling OnLeaveField, because
 * an edit reaches Fields only when it is stored.
 */
#include "dbscan/db_scanner_page.h"

#include <gtest/gtest.h>

#include "platform/settings_store.h"
#include "platform/test_support.h"

using namespace platform;

namespace {

class DBScannerPageTest : public ::testing::Test {
protected:
    // The flags are plain numbers, so that contradictory pairs such as 1 and 1 can be stored as
    // well.
    void Store(int protocols, int services, int start, int end) {
        settings.SetNumber("DBScanner", "Scan Protocols", protocols);
        settings.SetNumber("DBScanner", "Scan Services", services);
        settings.SetNumber("DBScanner", "Start With Service", start);
        settings.SetNumber("DBScanner", "End With Service", end);
    }
    // Each of these three needs the one before it, so their order matters both for building and
    // for destroying them.
    CTempFolder folder{"tarnwick-dbp-"};
    CSettingsStore store{folder.Path() + "/Tarnwick.conf"};
    CSettings settings{store};
    CHostInputOptions hostInput;
};

TEST_F(DBScannerPageTest, StoredValuesAreClampedAndOneScanIsChosen) {
    // The cases are valid values, both flags set, neither set, ports outside the limits (0 and
    // 70000 become 1 and 65535), a reversed range (500 to 100 becomes 100 to 100) and negative
    // ports.
    const struct {
        int protocols, services, start, end;
        bool scanProtocols;
        int wantStart, wantEnd;
    } cases[] = {
        {1, 0, 1, 65535, true, 1, 65535},  {0, 1, 7, 9, false, 7, 9},
        {1, 1, 7, 9, true, 7, 9},          {0, 0, 7, 9, true, 7, 9},
        {0, 1, 0, 70000, false, 1, 65535}, {0, 1, 500, 100, false, 100, 100},
        {0, 1, -5, -5, false, 1, 1},
    };
    for (const auto& c : cases) {
        Store(c.protocols, c.services, c.start, c.end);
        // Built anew for each case because the constructor does the reading. Its destructor writes
        // the repaired values, which the next Store replaces.
        CDBScannerPage page(settings, hostInput);
        EXPECT_EQ(page.Fields().scanProtocols, c.scanProtocols) << c.start << " " << c.end;
        EXPECT_EQ(page.Fields().scanServices, !c.scanProtocols);
        EXPECT_EQ(page.Fields().startWithService, c.wantStart);
        EXPECT_EQ(page.Fields().endWithService, c.wantEnd);
    }
}

TEST_F(DBScannerPageTest, DefaultsAndWrittenValues) {
    {
        // The inner block ends the page's life before the checks, since the destructor does the
        // writing.
        CDBScannerPage page(settings, hostInput);
        EXPECT_TRUE(page.Fields().scanProtocols);
        EXPECT_EQ(page.Fields().endWithService, 65535);
        page.OnScanServices();
        page.EditControls().startWithService = 20;
        page.EditControls().endWithService = 30;
        page.OnLeaveField(CDBScannerPage::kEndWithService);
    }
    // The page writes 0 or 1 for a flag and a port from 1 up, so a result of -1 would mean a
    // missing key.
    EXPECT_EQ(settings.GetNumber("DBScanner", "Scan Protocols", -1), 0);
    EXPECT_EQ(settings.GetNumber("DBScanner", "Scan Services", -1), 1);
    EXPECT_EQ(settings.GetNumber("DBScanner", "Start With Service", -1), 20);
    EXPECT_EQ(settings.GetNumber("DBScanner", "End With Service", -1), 30);
}

TEST_F(DBScannerPageTest, LeavingAFieldAndSpinningKeepTheRangeInOrder) {
    CDBScannerPage page(settings, hostInput);
    page.OnScanServices();
    page.EditControls().startWithService = 500;
    page.EditControls().endWithService = 100;
    page.OnLeaveField(CDBScannerPage::kEndWithService);  // lowers the start
    EXPECT_EQ(page.Fields().startWithService, 100);
    // The controls are checked as well: the corrected start has to be shown, not only stored.
    EXPECT_EQ(page.Controls().startWithService, 100);
    page.EditControls().startWithService = 200;
    page.OnLeaveField(CDBScannerPage::kStartWithService);  // raises the end
    EXPECT_EQ(page.Fields().endWithService, 200);
    page.EditControls().endWithService = 70000;
    page.OnLeaveField(CDBScannerPage::kEndWithService);
    EXPECT_EQ(page.Fields().endWithService, 65535);

    page.Spin(CDBScannerPage::kStartWithService, 70000);  // up past the end moves it along
    // 200 + 70000 is limited to 65535, which equals the end, so the order holds.
    EXPECT_EQ(page.Fields().startWithService, 65535);
    EXPECT_EQ(page.Fields().endWithService, 65535);
    EXPECT_EQ(page.Focus(), CFunctionPage::EFocus::kStartWithService);
    // 65535 - 65534 gives 1, and the start has to come down from 65535 with it.
    page.Spin(CDBScannerPage::kEndWithService, -65534);
    EXPECT_EQ(page.Fields().endWithService, 1);
    EXPECT_EQ(page.Fields().startWithService, 1);
    // 1 - 1 would be 0 and is brought back to 1.
    page.Spin(CDBScannerPage::kStartWithService, -1);
    EXPECT_EQ(page.Fields().startWithService, 1);
}

TEST_F(DBScannerPageTest, EnableRules) {
    CDBScannerPage page(settings, hostInput);
    page.Enable(true);
    EXPECT_TRUE(page.ScanProtocolsButton().enabled);
    EXPECT_TRUE(page.ScanProtocolsButton().checked);
    EXPECT_FALSE(page.ScanServicesButton().checked);
    // The fields need both an enabled page and a chosen service scan; here only the first is
    // given.
    EXPECT_FALSE(page.ServiceFieldsEnabled());
    page.OnScanServices();
    EXPECT_TRUE(page.ServiceFieldsEnabled());
    EXPECT_TRUE(page.ScanServicesButton().checked);
    page.Enable(false);
    EXPECT_FALSE(page.ServiceFieldsEnabled());
    EXPECT_FALSE(page.ScanServicesButton().enabled);
    // The page is still disabled here; the focus is set all the same.
    page.OnAfterRun();
    EXPECT_EQ(page.Focus(), CFunctionPage::EFocus::kScanProtocols);
}

}  // namespace
