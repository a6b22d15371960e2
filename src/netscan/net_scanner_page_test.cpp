#include "netscan/net_scanner_page.h"

#include <gtest/gtest.h>

#include "foundation/memory_outputs.h"
#include "platform/settings_store.h"
#include "platform/test_support.h"

using namespace platform;

namespace {

class NetScannerPageTest : public ::testing::Test {
protected:
    std::unique_ptr<CNetScannerPage> MakePage() {
        // Every character 10 pixels: a default width is 10 * sample length + 15.
        return std::make_unique<CNetScannerPage>(
            settings, hostInput, &list,
            [](std::string_view text) { return 10 * static_cast<int>(text.size()); });
    }
    std::string Stored(const char* name) const { return settings.GetText("NetScanner", name); }

    CTempFolder folder{"tarnwick-nsp-"};
    CSettingsStore store{folder.Path() + "/Tarnwick.conf"};
    CSettings settings{store};
    CHostInputOptions hostInput;
    CMemoryList list;
};

TEST_F(NetScannerPageTest, ReadsItsSettingsAndWritesThemBack) {
    settings.SetNumber("NetScanner", "Type of Scan", 2);
    settings.SetNumber("NetScanner", "Generate Hosts File", 1);
    settings.SetText("NetScanner", "Hosts File", "/tmp/h");
    settings.SetNumber("NetScanner", "Use NameServer", 1);
    settings.SetText("NetScanner", "NameServer", "10.66.0.53");
    settings.SetText("NetScanner", "Address Recent List", "10.0.0.1 - 10.0.0.9; HOSTS;hosts;;x;");
    settings.SetText("Name Server LookUp", "Name Servers", "10.66.0.53;10.66.0.54;");
    {
        auto page = MakePage();
        const CNetScannerPage::CValues& fields = page->Fields();
        EXPECT_EQ(fields.typeOfScan, CNetScannerPage::kPingAddresses);
        EXPECT_TRUE(fields.generateHostsFile);
        EXPECT_EQ(fields.hostsFile, "/tmp/h");
        EXPECT_TRUE(fields.useNameServer);
        EXPECT_EQ(fields.nameServer, "10.66.0.53");
        // An empty item ends the list; a repeat in other letter case is dropped.
        EXPECT_EQ(page->AddressRecentList().Items(),
                  (std::vector<std::string>{"10.0.0.1 - 10.0.0.9", "HOSTS"}));
        EXPECT_EQ(page->NameServers().Items().size(), 2u);
        EXPECT_EQ(page->Controls().hostsFile, "/tmp/h");  // shown at start
        page->EditControls().typeOfScan = CNetScannerPage::kScanPorts;
        page->OnScanTypeChanged();
        page->AddRecentPort("1 - 1024");
    }
    EXPECT_EQ(settings.GetNumber("NetScanner", "Type of Scan", -1), 0);
    EXPECT_EQ(Stored("Address Recent List"), "10.0.0.1 - 10.0.0.9;HOSTS;");
    EXPECT_EQ(Stored("Port Recent List"), "1 - 1024;");
    EXPECT_EQ(Stored("NameServer"), "10.66.0.53");
    // The name-server list belongs to the NSLookUp page.
    EXPECT_EQ(settings.GetText("Name Server LookUp", "Name Servers"), "10.66.0.53;10.66.0.54;");
}

TEST_F(NetScannerPageTest, AStoredTypeOutsideTheThreeIsAPortScan) {
    settings.SetNumber("NetScanner", "Type of Scan", 7);
    EXPECT_EQ(MakePage()->Fields().typeOfScan, CNetScannerPage::kScanPorts);
}

TEST_F(NetScannerPageTest, ColumnsFollowTheScanTypeAndKeepTheirWidths) {
    settings.SetText("NetScanner", "Port Columns", "40,0,0,0,0,0,0");
    settings.SetText("NetScanner", "Ping Columns", "11,12,13,14,15,16");
    auto page = MakePage();
    EXPECT_EQ(list.Headings(),
              (std::vector<std::string>{"#", "Address", "Host Name", "Port", "Protocol", "Service",
                                        "Response Message"}));
    EXPECT_EQ(page->ColumnWidths(), (std::vector<int>{40, 75, 115, 55, 45, 55, 105}));
    page->SetColumnWidth(6, 300);
    list.InsertRow(0, "1");
    page->EditControls().typeOfScan = CNetScannerPage::kPingAddresses;
    page->OnScanTypeChanged();
    EXPECT_EQ(Stored("Port Columns"), "40,75,115,55,45,55,300");
    EXPECT_EQ(list.RowCount(), 0);
    EXPECT_EQ(list.Headings(),
              (std::vector<std::string>{"#", "Address", "Host Name", "Msg Type", "TTL", "Time"}));
    EXPECT_EQ(page->ColumnWidths(), (std::vector<int>{11, 12, 13, 14, 15, 16}));
    page->EditControls().typeOfScan = CNetScannerPage::kResolveAddresses;
    page->OnScanTypeChanged();
    EXPECT_EQ(list.Headings(), (std::vector<std::string>{"#", "Address", "Host Name"}));
    page.reset();
    EXPECT_EQ(Stored("Resolve Columns"), "25,75,115");
}

TEST_F(NetScannerPageTest, ATypeFromAParameterStringBringsItsColumns) {
    auto page = MakePage();  // a port scan by default
    page->OnStore();
    page->ReadCommandLine(
        "NetScanner://10.66.0.1 - 10.66.0.9?Port Range=1 - 10?Type Of Scan=Ping Addresses");
    page->OnShow();
    EXPECT_EQ(page->Controls().addressText, "10.66.0.1 - 10.66.0.9");
    EXPECT_EQ(page->Controls().portText, "1 - 10");
    EXPECT_EQ(page->Controls().typeOfScan, CNetScannerPage::kPingAddresses);
    EXPECT_EQ(list.Headings().size(), 6u);
    // Another text leaves the choice as it was.
    page->ReadCommandLine("NetScanner://x?Type Of Scan=Ping");
    EXPECT_EQ(page->Fields().typeOfScan, CNetScannerPage::kPingAddresses);
    EXPECT_EQ(page->ParameterString(),
              "NetScanner://x?Port Range=1 - 10?Type Of Scan=Ping Addresses?Probes At Once=256");
}

TEST_F(NetScannerPageTest, EnableRulesOfBothViews) {
    auto page = MakePage();
    CNetScannerPage::CValues& controls = page->EditControls();
    page->Enable(true);
    auto states = page->ControlStates();
    EXPECT_TRUE(states.addressCombo.shown && states.addressCombo.enabled);
    EXPECT_TRUE(states.portCombo.shown && states.portCombo.enabled);  // a port scan
    EXPECT_FALSE(states.hostsFile.shown);
    controls.typeOfScan = CNetScannerPage::kResolveAddresses;
    page->OnScanTypeChanged();
    EXPECT_FALSE(page->ControlStates().portCombo.enabled);
    EXPECT_TRUE(page->ControlStates().portCombo.shown);

    controls.optionsView = true;
    controls.generateHostsFile = false;
    page->OnOptionsChanged();
    states = page->ControlStates();
    EXPECT_FALSE(states.addressCombo.shown);
    EXPECT_TRUE(states.generateHostsFile.shown && states.generateHostsFile.enabled);
    EXPECT_FALSE(states.hostsFile.enabled);
    EXPECT_TRUE(states.useNameServer.enabled);
    EXPECT_FALSE(states.nameServer.enabled);
    controls.generateHostsFile = true;
    controls.useNameServer = true;
    page->OnOptionsChanged();
    states = page->ControlStates();
    EXPECT_TRUE(states.hostsFile.enabled && states.hostsBrowse.enabled);
    EXPECT_TRUE(states.nameServer.enabled);
    page->Enable(false);  // a function runs
    states = page->ControlStates();
    EXPECT_FALSE(states.optionsToggle.enabled || states.hostsFile.enabled ||
                 states.nameServer.enabled || states.generateHostsFile.enabled);
    controls.typeOfScan = CNetScannerPage::kPingAddresses;
    page->OnScanTypeChanged();
    states = page->ControlStates();
    EXPECT_FALSE(states.useNameServer.enabled || states.nameServer.enabled);
    EXPECT_TRUE(states.hostsFile.enabled);
    controls.typeOfScan = CNetScannerPage::kScanPorts;
    page->OnScanTypeChanged();
    EXPECT_FALSE(page->ControlStates().generateHostsFile.enabled);
}

TEST_F(NetScannerPageTest, RecentListsAndTheAfterRunRequest) {
    auto page = MakePage();
    for (int i = 1; i <= 11; ++i) page->AddRecentAddress("10.0.0." + std::to_string(i));
    page->AddRecentAddress("10.0.0.5");
    const auto& items = page->AddressRecentList().Items();
    ASSERT_EQ(items.size(), 10u);
    EXPECT_EQ(items.front(), "10.0.0.5");
    EXPECT_EQ(items.back(), "10.0.0.2");  // the oldest was pushed out
    page->AddRecentPort("80 - 80");
    page->EditControls().addressText = "";
    page->EditControls().portText = " ";
    page->OnAfterRun();
    EXPECT_EQ(page->Controls().addressText, "10.0.0.5");
    EXPECT_EQ(page->Fields().portText, "80 - 80");
    EXPECT_EQ(page->Focus(), CFunctionPage::EFocus::kHost);
}

TEST_F(NetScannerPageTest, StoreTrimsAndAddressEditsSplitWebAddresses) {
    auto page = MakePage();
    page->EditControls().addressText = "  10.0.0.1 - 10.0.0.2\t";
    page->EditControls().portText = " 1 - 2 ";
    page->OnStore();
    EXPECT_EQ(page->Fields().addressText, "10.0.0.1 - 10.0.0.2");
    EXPECT_EQ(page->Fields().portText, "1 - 2");
    page->EditControls().addressText = "mailto:someone@10.66.0.7";
    page->OnAddressEdited();
    EXPECT_EQ(page->Controls().addressText, "10.66.0.7");
    hostInput.smartAddressSplitting = false;
    page->EditControls().addressText = "someone@10.66.0.8";
    page->OnAddressEdited();
    EXPECT_EQ(page->Controls().addressText, "someone@10.66.0.8");
}

}  // namespace
