// The NetScanner launcher as Go runs it: what it refuses, what it puts into the page and
// its recent lists, and a port scan of a listener of the test's own to its completion. The
// ping and resolve scans run against real hosts and a real name server in the net tests.
#include "netscan/net_scanner_group.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>

#include "foundation/memory_outputs.h"
#include "foundation/message_box.h"
#include "foundation/result_columns.h"
#include "platform/event_loop.h"
#include "platform/program_folder.h"
#include "platform/settings_store.h"
#include "platform/test_listener.h"
#include "platform/test_recorder.h"
#include "platform/test_support.h"
#include "shell/tarnwick_dlg.h"
#include "shell/test_dlg_scope.h"
#include "shell/test_main_view.h"

using namespace platform;

namespace {

class NetScannerGroupTest : public ::testing::Test {
protected:
    NetScannerGroupTest() {
        SetProgramFolder(folder.Path() + "/");
        SetMessageBox(&box);
        dlg.SetOutputs(CTarnwickDlg::kNetScanner, {&list, nullptr, nullptr});
        dlg.SetStatusLine(&status);
        group = std::make_unique<CNetScannerGroup>(dlg);
        dlg.OnInitDialog();
        dlg.SelectFunction(CTarnwickDlg::kNetScanner);
    }
    ~NetScannerGroupTest() override {
        SetMessageBox(nullptr);
        SetProgramFolder("");
    }
    void Launch(const std::string& address, const std::string& ports, int type) {
        CNetScannerPage::CValues& controls = group->Page().EditControls();
        controls.addressText = address;
        controls.portText = ports;
        controls.typeOfScan = type;
        dlg.Go();
    }

    CDlgTestScope scope;
    CTempFolder& folder = scope.folder;
    CEventLoop& loop = scope.loop;
    CQuietView& view = scope.view;
    CTarnwickDlg& dlg = scope.dlg;
    CRecordingBox box;
    CMemoryList list;
    CMemoryTextLine status;
    std::unique_ptr<CNetScannerGroup> group;
};

TEST_F(NetScannerGroupTest, RefusesTextsThatNameNeitherARangeNorAReadableFile) {
    const struct {
        std::string address, ports, message;
    } cases[] = {
        {folder.Path() + "/no-hosts", "1 - 10",
         "The address range is neither a range of addresses nor a file that can be read:\r\n" +
             folder.Path() + "/no-hosts"},
        {"", "1 - 10",
         "The address range is neither a range of addresses nor a file that can be read:\r\n"},
        // Digits and dots are no host name: no look-up is made.
        {"10.66.0.300", "1 - 10",
         "The address range is neither a range of addresses nor a file that can be read:\r\n"
         "10.66.0.300"},
        {"127.0.0.1", "0 - 10",
         "The port range is neither a range of ports from 1 to 65535 nor a file that can be "
         "read:\r\n0 - 10"},
        {"127.0.0.1", folder.Path(),  // a folder is not a port file
         "The port range is neither a range of ports from 1 to 65535 nor a file that can be "
         "read:\r\n" +
             folder.Path()},
    };
    for (const auto& c : cases) {
        box.texts.clear();
        Launch(c.address, c.ports, CNetScannerPage::kScanPorts);
        ASSERT_EQ(box.texts.size(), 1u) << c.address << " " << c.ports;
        EXPECT_EQ(box.texts[0], c.message);
        EXPECT_FALSE(dlg.IsBusy());
        EXPECT_TRUE(group->Page().AddressRecentList().Items().empty());
    }
}

TEST_F(NetScannerGroupTest, ResolveWithAnEmptyNameServerIsRefused) {
    CNetScannerPage::CValues& controls = group->Page().EditControls();
    controls.useNameServer = true;
    controls.nameServer = "";
    Launch("10.66.0.1 - 10.66.0.9", "", CNetScannerPage::kResolveAddresses);
    ASSERT_EQ(box.texts.size(), 1u);
    EXPECT_EQ(box.texts[0], "A name server is required for this action!");
    EXPECT_FALSE(dlg.IsBusy());
}

TEST_F(NetScannerGroupTest, ARangeThatRunsBackwardsIsRefusedByEveryScanType) {
    CNetScannerPage::CValues& controls = group->Page().EditControls();
    controls.generateHostsFile = true;
    controls.hostsFile = folder.Path() + "/hosts";
    for (int type : {CNetScannerPage::kScanPorts, CNetScannerPage::kResolveAddresses,
                     CNetScannerPage::kPingAddresses}) {
        box.texts.clear();
        Launch("10.66.0.9-10.66.0.1", "1 - 10", type);
        ASSERT_EQ(box.texts.size(), 1u) << type;
        EXPECT_EQ(box.texts[0],
                  "The first address of the range is above its last address:\r\n"
                  "10.66.0.9 - 10.66.0.1");
        EXPECT_FALSE(dlg.IsBusy());
        EXPECT_TRUE(group->Page().AddressRecentList().Items().empty());
    }
    // Refused before any engine is set up: no hosts file was made.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() + "/hosts"));
}

TEST_F(NetScannerGroupTest, IPv6RangesThatNoScanCanWalkAreRefusedByEveryScanType) {
    const std::string tooWide =
        "A range of IPv6 addresses must lie within one /120 (at most 256 addresses, the same "
        "but for the last two hex digits, such as fd00::1 - fd00::40):\r\n";
    const struct {
        std::string address, message;
    } cases[] = {
        {"fd00::1-fd00::1:0", tooWide + "fd00::1 - fd00::1:0"},
        {"fd00:: - fd00::ffff:ffff:ffff:ffff", tooWide + "fd00:: - fd00::ffff:ffff:ffff:ffff"},
        {"fe80::1 - fe80::2%lo", tooWide + "fe80::1 - fe80::2%lo"},  // two zones
        {"fd00::40 - fd00::1",
         "The first address of the range is above its last address:\r\nfd00::40 - fd00::1"},
        {"10.66.0.1 - fd00::1",
         "The two ends of an address range must both be IPv4 or both be IPv6 addresses:\r\n"
         "10.66.0.1 - fd00::1"},
    };
    for (int type : {CNetScannerPage::kScanPorts, CNetScannerPage::kResolveAddresses,
                     CNetScannerPage::kPingAddresses}) {
        for (const auto& c : cases) {
            box.texts.clear();
            Launch(c.address, "1 - 10", type);
            ASSERT_EQ(box.texts.size(), 1u) << type << " " << c.address;
            EXPECT_EQ(box.texts[0], c.message);
            EXPECT_FALSE(dlg.IsBusy());
            EXPECT_TRUE(group->Page().AddressRecentList().Items().empty());
        }
    }
}

TEST_F(NetScannerGroupTest, APortRangeThatRunsBackwardsIsRefused) {
    Launch("10.66.0.1", "79 - 43", CNetScannerPage::kScanPorts);
    ASSERT_EQ(box.texts.size(), 1u);
    EXPECT_EQ(box.texts[0], "The first port of the range is above its last port:\r\n79 - 43");
    EXPECT_FALSE(dlg.IsBusy());
    EXPECT_TRUE(group->Page().PortRecentList().Items().empty());
}

TEST_F(NetScannerGroupTest, PingAndResolveRefuseAnAddressFileThatCannotBeRead) {
    for (int type : {CNetScannerPage::kResolveAddresses, CNetScannerPage::kPingAddresses}) {
        for (const std::string& address : {folder.Path() + "/no-hosts", folder.Path()}) {
            box.texts.clear();
            Launch(address, "", type);
            ASSERT_EQ(box.texts.size(), 1u) << type << " " << address;
            EXPECT_EQ(box.texts[0],
                      "The address range is neither a range of addresses nor a file that can "
                      "be read:\r\n" +
                          address);
            EXPECT_FALSE(dlg.IsBusy());
        }
    }
}

TEST_F(NetScannerGroupTest, HostsFileOnlyWhenAskedFor) {
    CNetScannerPage::CValues& controls = group->Page().EditControls();
    controls.hostsFile = folder.Path() + "/hosts";
    controls.generateHostsFile = false;
    group->Page().OnStore();
    EXPECT_EQ(group->HostsFileName(), "");
    controls.generateHostsFile = true;
    group->Page().OnStore();
    EXPECT_EQ(group->HostsFileName(), folder.Path() + "/hosts");
}

TEST_F(NetScannerGroupTest, PortScanRunsToItsCompletion) {
    CTestListener silent;
    dlg.Stop();  // before any launch: nothing happens
    EXPECT_FALSE(dlg.IsBusy());
    group->PortScanner().SetReplyTimeout(200);
    Launch(" 127.0.0.1 ", std::to_string(silent.port), CNetScannerPage::kScanPorts);
    EXPECT_TRUE(box.texts.empty());
    EXPECT_TRUE(dlg.IsBusy());
    EXPECT_EQ(dlg.CurrentFunction(), CTarnwickDlg::kNetScanner);
    const std::string range = std::to_string(silent.port) + " - " + std::to_string(silent.port);
    EXPECT_EQ(group->Page().Controls().addressText, "127.0.0.1 - 127.0.0.1");
    EXPECT_EQ(group->Page().Controls().portText, range);
    EXPECT_EQ(group->Page().PortRecentList().Items().front(), range);
    // The launcher gives the engine its own time-outs: wait for the five seconds.
    ASSERT_TRUE(RunUntil(
        loop, [&] { return !dlg.IsBusy(); }, std::chrono::seconds(8)));
    ASSERT_EQ(list.RowCount(), 1);
    EXPECT_EQ(list.GetCell(0, kScanResponse), "Timeout");
    EXPECT_EQ(status.Text(), "Ready");
    const std::string report = dlg.Function(CTarnwickDlg::kNetScanner).report();
    EXPECT_NE(report.find("Port Range: " + range + "\r\n"), std::string::npos) << report;
    EXPECT_EQ(dlg.Function(CTarnwickDlg::kNetScanner).lastError(), 0);
}

TEST_F(NetScannerGroupTest, StopDuringAScanCompletesItOnce) {
    CTestListener silent;
    Launch("127.0.0.1", std::to_string(silent.port), CNetScannerPage::kScanPorts);
    // The silent port's row comes once its reply time-out of five seconds is over.
    ASSERT_TRUE(RunUntil(
        loop, [&] { return list.RowCount() == 1; }, std::chrono::seconds(8)));
    dlg.SetQuitAfterRun(true);
    dlg.Stop();
    EXPECT_FALSE(dlg.IsBusy());
    RunFor(loop, std::chrono::milliseconds(100));  // the close request comes once
    EXPECT_EQ(view.destroyed, 1);
    EXPECT_EQ(list.RowCount(), 1);
}

}  // namespace
