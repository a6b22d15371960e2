// DBScanner as a user runs it, inside a namespace whose protocol and service databases are
// files of the test's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/cli.h"
#include "support/netns.h"

using namespace testsupport;

namespace {

// Checks the scan's standard output and its report file against fixed texts, using databases of
// known content. SetUp writes both databases into the namespace, a test may call ScanServicesFrom
// before RunCli to set what is scanned, and Report reads the file back afterwards. RunCli has to
// be given the namespace's options, since the databases belong to that namespace.
class DBScannerCli : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp, like a failed ASSERT there, keeps the test body from running.
        if (!IsRoot()) GTEST_SKIP() << "namespaces need root";
        ASSERT_TRUE(ns.Ok());
        // tcp has two aliases, which come out joined by a comma; local has none and is listed with
        // None.
        ASSERT_TRUE(ns.WriteEtcFile("protocols",
                                    "# test protocols\nip 0 IP\nicmp 1 ICMP\n"
                                    "tcp 6 TCP transmission\nlocal 253\n"));
        // echo stands here with tcp first but is expected with udp first, so the order is the
        // scan's own; far, at 30, lies outside 7 to 17.
        ASSERT_TRUE(ns.WriteEtcFile("services",
                                    "echo 7/tcp\necho 7/udp\nqotd 17/tcp quote\n"
                                    "daytime 13/udp\nfar 30/tcp\n"));
    }
    void ScanServicesFrom(int start, int end) {
        std::filesystem::create_directories(folders.Config());
        // The numbers are written in decimal: 17 goes out as dword:17 and the report's heading
        // shows 17.
        std::ofstream(folders.Config() + "/Tarnwick.conf")
            << "[DBScanner]\nScan Protocols=dword:0\nScan Services=dword:1\n"
            << "Start With Service=dword:" << start << "\nEnd With Service=dword:" << end << "\n";
    }
    std::string Report() const {
        // Binary mode keeps the CR LF ends for the comparison. A missing file gives an empty
        // string, which fails the checks.
        std::ifstream in(folders.Data() + "/report.txt", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    CNetns ns{"db"};
    CCliFolders folders;
};

TEST_F(DBScannerCli, ProtocolScanListsTheKnownNumbers) {
    const CRunResult run =
        RunCli(folders, {"--report", folders.Data() + "/report.txt", "DBScanner://"}, ns.Options());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "Number\tProtocol\tAliases\n0\tip\tIP\n1\ticmp\tICMP\n"
              "6\ttcp\tTCP, transmission\n253\tlocal\tNone\n");
    const std::string report = Report();
    EXPECT_TRUE(report.starts_with("DBScanner - ")) << report;
    // The report pads its columns to 10, 20 and 20 characters, where standard output has tabs.
    EXPECT_TRUE(
        report.ends_with("\r\n\r\nScan Protocols\r\n\r\n"
                         "Number    Protocol            Aliases\r\n"
                         "0         ip                  IP                  \r\n"
                         "1         icmp                ICMP                \r\n"
                         "6         tcp                 TCP, transmission   \r\n"
                         "253       local               None                \r\n"))
        << report;
}

TEST_F(DBScannerCli, ServiceScanOfThePagesRangeListsUdpThenTcp) {
    ScanServicesFrom(7, 17);
    const CRunResult run =
        RunCli(folders, {"--report", folders.Data() + "/report.txt", "DBScanner://"}, ns.Options());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "Port\tService\tProtocol\n7\techo\tudp\n7\techo\ttcp\n13\tdaytime\tudp\n"
              "17\tqotd\ttcp\n");
    EXPECT_TRUE(
        Report().ends_with("Scan Services 7 through 17\r\n\r\n"
                           "Port      Service             Protocol\r\n"
                           "7         echo                udp                 \r\n"
                           "7         echo                tcp                 \r\n"
                           "13        daytime             udp                 \r\n"
                           "17        qotd                tcp                 \r\n"))
        << Report();
}

}  // namespace
