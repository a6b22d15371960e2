// The port scanner against listeners of the test's own on 127.0.0.1 (ports the system
// chose): every scan names exactly those ports, by a port file or a one-port range.
#include "netscan/port_scanner.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>
#include <vector>

#include "foundation/memory_outputs.h"
#include "foundation/message_box.h"
#include "platform/event_loop.h"
#include "platform/exclusive_file.h"
#include "platform/program_folder.h"
#include "platform/test_listener.h"
#include "platform/test_recorder.h"
#include "platform/test_support.h"
#include "shell/test_main_view.h"

using namespace platform;

namespace {

class CTestScanner : public CPortScanner {
public:
    using CPortScanner::CPortScanner;
    void OnFinished() override { ++finished; }
    int finished = 0;
};

class PortScannerTest : public ::testing::Test {
protected:
    PortScannerTest() {
        SetProgramFolder(m_folder);
        SetMessageBox(&box);
        list.SetColumns(kPortScanHeadings);
        scanner.SetListControl(&list);
        scanner.SetStatusWindow(&status);
        scanner.SetReplyTimeout(300);
        scanner.SetConnectTimeout(2000);
        EXPECT_EQ(scanner.SetAddressRange("127.0.0.1", "127.0.0.1"), 0);
    }
    ~PortScannerTest() override {
        SetMessageBox(nullptr);
        SetProgramFolder("");
    }
    std::string WritePortFile(const std::string& text) {
        const std::string path = m_folder + "ports";
        platform::WriteWholeFile(path, text);
        return path;
    }
    void Scan() {
        scanner.OpenLogFile(true, "NetScanner - Scan Ports", "NetScanner.log");
        scanner.OpenTraceFile(true, "NetScanner - Scan Ports", "NetScanner.trace");
        scanner.Reset();
        scanner.Go();
        ASSERT_TRUE(RunUntil(
            loop, [&] { return scanner.finished > 0; }, std::chrono::seconds(10)));
    }
    std::string Cell(int row, EPortScanColumn column) const { return list.GetCell(row, column); }
    std::string Log() const { return platform::ReadWholeFile(m_folder + "NetScanner.log"); }

    CTempFolder m_temp{"tarnwick-scan-"};
    const std::string m_folder = m_temp.Path() + "/";
    CRecordingBox box;
    CEventLoop loop;
    CMemoryList list;
    CMemoryTextLine status;
    CTestScanner scanner{loop};
};

TEST_F(PortScannerTest, ListsTheOpenPortsOfAPortFileWithTheirAnswers) {
    CTestListener banner("220 ready\r\n");
    CTestListener silent;
    CTestListener chatty(std::string(150, 'x'));
    CTestListener udpOnly("never listed");
    const std::uint16_t closed = CTestListener::ClosedPort();
    const std::string path = WritePortFile(
        "# ports of this test\n" + std::to_string(banner.port) + "/tcp\n" +
        std::to_string(udpOnly.port) + "/udp\n" + std::to_string(closed) + "\n" + "name " +
        std::to_string(silent.port) + "/tcp # silent\n" + std::to_string(chatty.port) + "\n");
    ASSERT_EQ(scanner.SetPortFile(path), 0);
    Scan();
    EXPECT_EQ(scanner.finished, 1);
    EXPECT_TRUE(box.texts.empty());
    ASSERT_EQ(list.RowCount(), 3);
    EXPECT_EQ(Cell(0, kScanNumber), "1");
    EXPECT_EQ(Cell(0, kScanAddress), "127.0.0.1");
    EXPECT_EQ(Cell(0, kScanPort), std::to_string(banner.port));
    EXPECT_EQ(Cell(0, kScanResponse), "220 ready<CR><LF>");
    EXPECT_EQ(Cell(1, kScanPort), std::to_string(silent.port));
    EXPECT_EQ(Cell(1, kScanResponse), "Timeout");
    EXPECT_EQ(Cell(2, kScanResponse), std::string(100, 'x'));
    // The address is named once and the name shown on every row of it.
    const std::string host = Cell(0, kScanHostName);
    EXPECT_FALSE(host.empty());
    EXPECT_EQ(Cell(1, kScanHostName), host);
    EXPECT_EQ(Cell(2, kScanHostName), host);

    const std::string lines = "#1 " + host + " (127.0.0.1) Port=" + std::to_string(banner.port) +
                              ", Protocol=, Service=, Response Message=220 ready<CR><LF>\r\n"
                              "#2 " +
                              host + " (127.0.0.1) Port=" + std::to_string(silent.port) +
                              ", Protocol=, Service=\r\n"
                              "#3 " +
                              host + " (127.0.0.1) Port=" + std::to_string(chatty.port) +
                              ", Protocol=, Service=, Response Message=" + std::string(100, 'x') +
                              "\r\n";
    const std::string sets =
        "Address Range: 127.0.0.1 - 127.0.0.1\r\nPort Range: " + path + "\r\n\r\n";
    EXPECT_TRUE(Log().ends_with(sets + lines)) << Log();
    EXPECT_TRUE(Log().starts_with("NetScanner - Scan Ports - ")) << Log();
    const std::string report = scanner.GetReportText();
    EXPECT_TRUE(report.starts_with("NetScanner - Scan Ports - ")) << report;
    EXPECT_TRUE(report.ends_with(sets + lines)) << report;
    // The inquiry and the answers are in the trace.
    const std::string trace = platform::ReadWholeFile(m_folder + "NetScanner.trace");
    EXPECT_NE(trace.find("Message out: 3 bytes\r\n"), std::string::npos) << trace;
    EXPECT_NE(trace.find("Message in: 11 bytes\r\n"), std::string::npos) << trace;
}

TEST_F(PortScannerTest, ARangeWhoseFirstPortIsAboveItsLastProbesTheFirstOnly) {
    CTestListener banner("hi\r\n");
    scanner.SetPortRange(banner.port, banner.port - 1u);
    Scan();
    ASSERT_EQ(list.RowCount(), 1);
    EXPECT_EQ(Cell(0, kScanResponse), "hi<CR><LF>");
    EXPECT_EQ(status.History().front(),
              "Scanning port " + std::to_string(banner.port) + "/tcp on 127.0.0.1");
}

TEST_F(PortScannerTest, PortFileWithoutAPortEndsTheScanAtOnce) {
    ASSERT_EQ(scanner.SetPortFile(WritePortFile("# nothing\necho 7/udp\n")), 0);
    Scan();
    EXPECT_EQ(scanner.finished, 1);
    EXPECT_EQ(list.RowCount(), 0);
    EXPECT_EQ(scanner.SetPortFile(m_folder + "missing"), 1);
    EXPECT_EQ(scanner.SetPortFile(m_temp.Path()), 1);  // a folder is no file
    EXPECT_EQ(scanner.SetAddressFile(m_folder + "missing"), 1);
    EXPECT_EQ(scanner.SetAddressRange("127.0.0.1", "nowhere"), 1);
}

TEST_F(PortScannerTest, StopEndsTheScanOnceWithNoMoreRowsAndTheFilesClosed) {
    CTestListener silent;
    CTestListener banner("late\r\n");
    scanner.SetReplyTimeout(5000);
    ASSERT_EQ(scanner.SetPortFile(WritePortFile(std::to_string(silent.port) + "\n" +
                                                std::to_string(banner.port) + "\n")),
              0);
    scanner.OpenLogFile(true, "NetScanner - Scan Ports", "NetScanner.log");
    scanner.Reset();
    scanner.Go();
    ASSERT_TRUE(RunUntil(loop, [&] { return list.RowCount() == 1; }));
    scanner.Cancel();
    EXPECT_EQ(scanner.finished, 1);
    EXPECT_FALSE(scanner.IsRunning());
    RunFor(loop, std::chrono::milliseconds(300));
    EXPECT_EQ(list.RowCount(), 1);
    EXPECT_EQ(scanner.finished, 1);
    scanner.Cancel();  // no scan runs: no second completion
    EXPECT_EQ(scanner.finished, 1);
    CExclusiveFile again;
    EXPECT_TRUE(again.Create(m_folder + "NetScanner.log"));  // no writer holds it any more

    // The engine starts again at once; Reset clears the rows of the first scan.
    scanner.SetReplyTimeout(300);
    scanner.SetPortRange(banner.port, banner.port);
    scanner.finished = 0;
    Scan();
    EXPECT_EQ(scanner.finished, 1);
    ASSERT_EQ(list.RowCount(), 1);
    EXPECT_EQ(Cell(0, kScanResponse), "late<CR><LF>");
}

TEST_F(PortScannerTest, AClosedPortGivesNoRowAndNoLogLine) {
    const std::uint16_t closed = CTestListener::ClosedPort();
    scanner.SetPortRange(closed, 0);
    Scan();
    EXPECT_EQ(list.RowCount(), 0);
    EXPECT_TRUE(box.texts.empty());
    EXPECT_TRUE(Log().ends_with("Port Range: " + std::to_string(closed) + " - 0\r\n\r\n")) << Log();
}

}  // namespace
