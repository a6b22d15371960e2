// DBScanner over this system's protocol and service databases: what it lists is checked
// against what the C library itself answers for the same numbers.
#include "dbscan/db_scanner_group.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netdb.h>

#include "foundation/memory_outputs.h"
#include "foundation/message_box.h"
#include "platform/event_loop.h"
#include "platform/settings_store.h"
#include "platform/test_recorder.h"
#include "platform/test_support.h"
#include "shell/tarnwick_dlg.h"
#include "shell/test_dlg_scope.h"
#include "shell/test_main_view.h"

using namespace platform;

namespace {

// One expected row of the protocol scan, its aliases already joined as the list shows them.
struct CKnownProtocol {
    int number;
    std::string name;
    std::string aliases;
};

// Asks in rising order from 0 to 255, as the scan does, so that the rows can be compared index by
// index.
std::vector<CKnownProtocol> ProtocolsOfTheSystem() {
    std::vector<CKnownProtocol> known;
    for (int number = 0; number <= 255; ++number) {
        protoent entry{};
        protoent* found = nullptr;
        char buffer[4096];
        // A number without an entry can return 0 and leave found null, so both are tested.
        if (getprotobynumber_r(number, &entry, buffer, sizeof buffer, &found) != 0 || !found) {
            continue;
        }
        std::string aliases;
        // The alias array ends with a null pointer. The separator goes in front of later aliases
        // only, which gives the same text as the engine's cutting of the last one.
        for (char** alias = found->p_aliases; *alias; ++alias) {
            aliases += std::string(aliases.empty() ? "" : ", ") + *alias;
        }
        known.push_back({number, found->p_name, aliases.empty() ? "None" : aliases});
    }
    return known;
}

class DBScannerTest : public ::testing::Test {
protected:
    // The recording box takes the place of a real message box, so a failed look-up leaves a text
    // to check instead of waiting for a user.
    DBScannerTest() {
        SetMessageBox(&box);
        dlg.SetOutputs(CTarnwickDlg::kDBScanner, {&list, nullptr, nullptr});
        dlg.SetStatusLine(&status);
        scanner = std::make_unique<CDBScannerGroup>(dlg);
    }
    // The box is a member of the fixture, so the pointer to it is withdrawn before it is
    // destroyed.
    ~DBScannerTest() override { SetMessageBox(nullptr); }
    // Enters the range as a user would: the numbers go to the controls, and leaving the end field
    // stores them in the fields from which the launcher takes its range.
    void ScanServices(int start, int end) {
        CDBScannerPage& page = scanner->Page();
        page.OnScanServices();
        page.EditControls().startWithService = start;
        page.EditControls().endWithService = end;
        page.OnLeaveField(CDBScannerPage::kEndWithService);
        dlg.SelectFunction(CTarnwickDlg::kDBScanner);
        dlg.Go();
    }

    CRecordingBox box;
    // Members are built in this order and destroyed in reverse: the references below need the
    // scope, and the scanner goes before the dialog it refers to.
    CDlgTestScope scope;
    CEventLoop& loop = scope.loop;
    CQuietView& view = scope.view;
    CTarnwickDlg& dlg = scope.dlg;
    CMemoryList list;
    CMemoryTextLine status;
    std::unique_ptr<CDBScannerGroup> scanner;
};

TEST_F(DBScannerTest, ProtocolScanListsWhatTheSystemKnows) {
    const std::vector<CKnownProtocol> known = ProtocolsOfTheSystem();
    // With an empty database the comparison below would pass without showing anything.
    ASSERT_FALSE(known.empty()) << "no protocol database";
    dlg.SelectFunction(CTarnwickDlg::kDBScanner);
    dlg.Go();
    // Go only sends the first request; the completions need the loop, which runs in RunUntil.
    EXPECT_TRUE(dlg.IsBusy());
    ASSERT_TRUE(RunUntil(
        loop, [&] { return !dlg.IsBusy(); }, std::chrono::seconds(10)));
    EXPECT_TRUE(box.texts.empty());
    EXPECT_EQ(list.Headings(), (std::vector<std::string>{"Number", "Protocol", "Aliases"}));
    ASSERT_EQ(list.RowCount(), static_cast<int>(known.size()));
    for (std::size_t i = 0; i < known.size(); ++i) {
        EXPECT_EQ(list.Row(i), (std::vector<std::string>{std::to_string(known[i].number),
                                                         known[i].name, known[i].aliases}));
    }
    // The text before the final "Ready" shows that the scan went on to 255, whether or not that
    // number has an entry.
    EXPECT_EQ(status.History()[status.History().size() - 2], "Scanning protocol 255");
    EXPECT_EQ(status.Text(), "Ready");

    const std::string report = scanner->GetDBScannerReport();
    EXPECT_TRUE(report.starts_with("DBScanner - ")) << report;
    EXPECT_NE(
        report.find("\r\n\r\nScan Protocols\r\n\r\nNumber    Protocol            Aliases\r\n"),
        std::string::npos)
        << report;
    // Protocol 6 serves as the sample row: "6" and nine blanks fill the first column of 10, and
    // the other two are padded to 20. A system without that entry skips the check.
    for (const CKnownProtocol& protocol : known) {
        if (protocol.number != 6) continue;
        auto padded = [](std::string text, std::size_t width) {
            return text.size() < width ? text + std::string(width - text.size(), ' ') : text;
        };
        const std::string row = "6" + std::string(9, ' ') + padded(protocol.name, 20) +
                                padded(protocol.aliases, 20) + "\r\n";
        EXPECT_NE(report.find("\r\n" + row), std::string::npos) << report;
    }
}

TEST_F(DBScannerTest, ServiceScanAsksUdpThenTcpForEveryPort) {
    // Ports 20 to 25 make 12 questions, udp before tcp for each port; only those with an entry
    // give an expected row, in the order of the scan.
    std::vector<std::vector<std::string>> expected;
    for (int port = 20; port <= 25; ++port) {
        for (const char* protocol : {"udp", "tcp"}) {
            servent entry{};
            servent* found = nullptr;
            char buffer[4096];
            // The C library wants the port in network byte order, hence htons; found stays null
            // when there is no entry.
            getservbyport_r(htons(port), protocol, &entry, buffer, sizeof buffer, &found);
            if (found) expected.push_back({std::to_string(port), found->s_name, found->s_proto});
        }
    }
    ASSERT_FALSE(expected.empty()) << "no service database";
    ScanServices(20, 25);
    ASSERT_TRUE(RunUntil(
        loop, [&] { return !dlg.IsBusy(); }, std::chrono::seconds(10)));
    EXPECT_EQ(list.Headings(), (std::vector<std::string>{"Port", "Service", "Protocol"}));
    ASSERT_EQ(list.RowCount(), static_cast<int>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(list.Row(i), expected[i]);
    const std::string report = scanner->GetDBScannerReport();
    EXPECT_NE(report.find("Scan Services 20 through 25\r\n\r\n"
                          "Port      Service             Protocol\r\n"),
              std::string::npos)
        << report;
}

TEST_F(DBScannerTest, StopKeepsTheRowsAndLateCompletionsAddNothing) {
    // The whole range takes up to 131070 look-ups, two for each port, so the run is still going
    // when Stop comes.
    ScanServices(1, 65535);
    // Some rows must be there first, or keeping them could not be checked.
    ASSERT_TRUE(RunUntil(loop, [&] { return list.RowCount() >= 3; }));
    dlg.Stop();
    EXPECT_FALSE(dlg.IsBusy());
    EXPECT_FALSE(scanner->IsRunning());
    const int rows = list.RowCount();
    // Gives a completion that was already on its way the time to arrive; it must add no row.
    RunFor(loop, std::chrono::milliseconds(200));
    EXPECT_EQ(list.RowCount(), rows);
    // Without the quit-after-run flag, Stop leaves the window open.
    EXPECT_EQ(view.destroyed, 0);
}

TEST_F(DBScannerTest, QuitAfterRunClosesTheWindowAtTheEnd) {
    dlg.SetQuitAfterRun(true);
    // A range of one port ends by itself after two look-ups, so the close comes from the end of
    // the scan and not from a pressed Stop.
    ScanServices(7, 7);
    ASSERT_TRUE(RunUntil(loop, [&] { return !dlg.IsBusy(); }));
    EXPECT_EQ(view.destroyed, 1);
    EXPECT_FALSE(dlg.QuitAfterRun());
}

}  // namespace
