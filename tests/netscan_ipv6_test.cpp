// NetScanner over IPv6 as a user runs it, inside a namespace of its own: fd00:66::1 to ::8 on
// its loopback, listeners on some of them (one that stays silent, ones that close at once, one
// of IPv4 only), the names of its own hosts file for ::1, ::2 and ::5, and nothing else
// listening. The port scans find exactly
// the ports nmap finds there; the resolve scans name the addresses the hosts file names.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <regex>
#include <set>
#include <sstream>

#include "platform/test_support.h"
#include "support/cli.h"
#include "support/netns.h"
#include "support/text_files.h"

using namespace testsupport;

namespace {

// Listeners given as MODE,ADDRESS,PORT; "silent" never accepts, "close" accepts, takes the
// inquiry and closes (a client that resets the connection, as nmap does, is passed over).
constexpr char kListeners[] = R"(import socket, sys, threading, time
def close_all(s):
    while True:
        c, _ = s.accept()
        try:
            c.recv(16)
        except OSError:
            pass
        c.close()
held = []
for listener in sys.argv[1:]:
    mode, address, port = listener.split(',')
    s = socket.socket(socket.AF_INET6 if ':' in address else socket.AF_INET)
    held.append(s)
    s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    if ':' in address:
        s.setsockopt(socket.IPPROTO_IPV6, socket.IPV6_V6ONLY, 1)
    s.bind((address, int(port)))
    s.listen(16)
    if mode == 'close':
        threading.Thread(target=close_all, args=(s,), daemon=True).start()
print('ready', flush=True)
time.sleep(3600)
)";

constexpr char kHosts[] =
    "127.0.0.1 localhost\nfd00:66::1 alpha6.scan.test alpha6\nfd00:66::2 beta6.scan.test\n"
    "fd00:66::5 gamma6.scan.test\n10.66.6.1 four.scan.test\n"
    "fd00:66::2 dual.scan.test\n10.66.6.1 dual.scan.test\n";

// The log lines of a scan: everything after the blank line that ends the parameter lines.
std::vector<std::string> LogLines(const std::string& log) {
    std::vector<std::string> lines;
    const std::size_t start = log.find("\r\n\r\n", log.find("Address Range: "));
    if (start == std::string::npos) return lines;
    std::istringstream rest(log.substr(start + 4));
    for (std::string line; std::getline(rest, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

class NetScannerIPv6 : public ::testing::Test {
protected:
    struct CHost {
        CNetns ns{"scan6"};
        platform::CTempFolder folder{"tarnwick-scan6-"};
        std::unique_ptr<CBackground> listeners;
        bool ready = false;
    };

    static void SetUpTestSuite() {
        if (!IsRoot()) return;
        s_host = new CHost;
        CHost& h = *s_host;
        const std::string dir = h.folder.Path();
        WriteFile(dir + "/listeners.py", kListeners);
        const bool ok =
            h.ns.Ok() &&
            h.ns.AddAddress("fd00:66::1/128,fd00:66::2/128,fd00:66::3/128,fd00:66::4/128,"
                            "fd00:66::5/128,fd00:66::6/128,fd00:66::7/128,fd00:66::8/128,"
                            "10.66.6.1/32",
                            "lo") &&
            h.ns.WriteEtcFile("hosts", kHosts) &&
            h.ns.WriteEtcFile("nsswitch.conf", "passwd: files\ngroup: files\nhosts: files\n") &&
            h.ns.WriteEtcFile("resolv.conf", "nameserver 127.0.0.1\n") &&
            h.ns.WriteEtcFile("services",
                              "silent-svc 4000/tcp\nclose-svc 4002/tcp\nfour-svc 4003/tcp\n");
        if (!ok) return;
        h.listeners = std::make_unique<CBackground>(
            std::vector<std::string>{"/usr/bin/python3", dir + "/listeners.py",
                                     "silent,fd00:66::1,4000", "close,fd00:66::1,4001",
                                     "close,fd00:66::2,4001", "close,fd00:66::5,4001",
                                     "close,fd00:66::1,4002", "close,10.66.6.1,4003",
                                     "close,fd00:66::2,4004"},
            h.ns.Options(), dir + "/listeners.log");
        h.ready = WaitFor(
            [&] { return ReadFile(dir + "/listeners.log").find("ready") != std::string::npos; });
    }
    static void TearDownTestSuite() {
        delete s_host;
        s_host = nullptr;
    }
    void SetUp() override {
        if (!IsRoot()) GTEST_SKIP() << "namespaces need root";
        ASSERT_TRUE(s_host && s_host->ready)
            << (s_host ? ReadFile(s_host->folder.Path() + "/listeners.log") : "");
        std::filesystem::create_directories(folders.Config());
        WriteFile(folders.Config() + "/Tarnwick.conf",
                  "[NetScanner]\nGenerate Hosts File=dword:1\nHosts File=sz:" + HostsPath() +
                      "\n");
    }
    CRunResult Scan(const std::string& parameters) {
        CRunOptions options = s_host->ns.Options();
        options.timeout = std::chrono::seconds(30);
        return RunCli(folders, {"--report", folders.Data() + "/report.txt", parameters}, options);
    }
    std::string HostsPath() const { return folders.Data() + "/scan.hosts"; }
    std::string Path(const std::string& name) const { return s_host->folder.Path() + "/" + name; }

    static CHost* s_host;
    CCliFolders folders;
};

NetScannerIPv6::CHost* NetScannerIPv6::s_host = nullptr;

// The open ports nmap's connect scan finds on an address of the namespace.
std::set<std::string> NmapOpenPorts(const CNetns& ns, const std::string& address) {
    const CRunResult run = RunCommand(
        {"nmap", "-6", "-sT", "-Pn", "-n", "-p", "1-5000", "-oG", "-", address}, ns.Options());
    std::set<std::string> ports;
    const std::regex open("(\\d+)/open/tcp");
    for (auto it = std::sregex_iterator(run.out.begin(), run.out.end(), open);
         it != std::sregex_iterator(); ++it) {
        ports.insert((*it)[1]);
    }
    return ports;
}

TEST_F(NetScannerIPv6, APortScanFindsExactlyTheListenersNmapFinds) {
    // One port after another and many at once give the same rows.
    for (const char* atOnce : {"1", "256"}) {
        SCOPED_TRACE(atOnce);
        const CRunResult run = Scan(std::string("NetScanner://fd00:66::1?Port Range=1 - 5000") +
                                    "?Type Of Scan=Scan Ports?Probes At Once=" + atOnce);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out,
                  "#\tAddress\tHost Name\tPort\tProtocol\tService\tResponse Message\n"
                  "1\tfd00:66::1\talpha6.scan.test\t4000\ttcp\tsilent-svc\tTimeout\n"
                  "2\tfd00:66::1\talpha6.scan.test\t4001\t\t\t\n"
                  "3\tfd00:66::1\talpha6.scan.test\t4002\ttcp\tclose-svc\t\n");
        const std::string log = folders.ReadDataFile("NetScanner.log");
        EXPECT_NE(log.find("\r\n\r\nAddress Range: fd00:66::1 - fd00:66::1\r\n"
                           "Port Range: 1 - 5000\r\n\r\n"),
                  std::string::npos)
            << log;
        EXPECT_EQ(LogLines(log),
                  (std::vector<std::string>{
                      "#1 alpha6.scan.test (fd00:66::1) Port=4000, Protocol=tcp, "
                      "Service=silent-svc",
                      "#2 alpha6.scan.test (fd00:66::1) Port=4001, Protocol=, Service=",
                      "#3 alpha6.scan.test (fd00:66::1) Port=4002, Protocol=tcp, "
                      "Service=close-svc"}));
        EXPECT_EQ(LogLines(ReadFile(folders.Data() + "/report.txt")), LogLines(log));
    }
    EXPECT_EQ(NmapOpenPorts(s_host->ns, "fd00:66::1"),
              (std::set<std::string>{"4000", "4001", "4002"}));
}

TEST_F(NetScannerIPv6, AShortRangeScansEveryAddressOfIt) {
    const CRunResult run =
        Scan("NetScanner://[fd00:66::1]-[fd00:66::6]?Port Range=4001 - 4004?Type Of Scan=Scan Ports");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "#\tAddress\tHost Name\tPort\tProtocol\tService\tResponse Message\n"
              "1\tfd00:66::1\talpha6.scan.test\t4001\t\t\t\n"
              "2\tfd00:66::1\talpha6.scan.test\t4002\ttcp\tclose-svc\t\n"
              "3\tfd00:66::2\tbeta6.scan.test\t4001\t\t\t\n"
              "4\tfd00:66::2\tbeta6.scan.test\t4004\t\t\t\n"
              "5\tfd00:66::5\tgamma6.scan.test\t4001\t\t\t\n");
    EXPECT_NE(folders.ReadDataFile("NetScanner.log")
                  .find("Address Range: fd00:66::1 - fd00:66::6\r\n"),
              std::string::npos);
    for (const std::string address : {"fd00:66::2", "fd00:66::5"}) {
        std::set<std::string> expected = {"4001"};
        if (address == "fd00:66::2") expected.insert("4004");
        EXPECT_EQ(NmapOpenPorts(s_host->ns, address), expected) << address;
    }
}

TEST_F(NetScannerIPv6, AnAddressFileMayMixIPv6AndIPv4Lines) {
    WriteFile(Path("mixed.hosts"),
              "# both families\nfd00:66::2 beta6\n10.66.6.1 four # IPv4\n# fd00:66::1 left out\n"
              "no address here\n");
    const CRunResult run = Scan("NetScanner://" + Path("mixed.hosts") +
                                "?Port Range=4003 - 4004?Type Of Scan=Scan Ports");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "#\tAddress\tHost Name\tPort\tProtocol\tService\tResponse Message\n"
              "1\tfd00:66::2\tbeta6.scan.test\t4004\t\t\t\n"
              "2\t10.66.6.1\tfour.scan.test\t4003\ttcp\tfour-svc\t\n");
}

// A host name is scanned on its first address; "?IPv4" and "?IPv6" choose the family.
TEST_F(NetScannerIPv6, AHostNameIsScannedOnTheAddressOfTheFamilyChosen) {
    const char* heading = "#\tAddress\tHost Name\tPort\tProtocol\tService\tResponse Message\n";
    const struct {
        const char* host;
        const char* keys;
        const char* rows;
    } cases[] = {
        {"alpha6.scan.test", "",
         "1\tfd00:66::1\talpha6.scan.test\t4001\t\t\t\n"
         "2\tfd00:66::1\talpha6.scan.test\t4002\ttcp\tclose-svc\t\n"},
        {"dual.scan.test", "?IPv6",
         "1\tfd00:66::2\tbeta6.scan.test\t4001\t\t\t\n2\tfd00:66::2\tbeta6.scan.test\t4004\t\t\t\n"},
        {"dual.scan.test", "?IPv4", "1\t10.66.6.1\tfour.scan.test\t4003\ttcp\tfour-svc\t\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.host) + c.keys);
        const CRunResult run = Scan(std::string("NetScanner://") + c.host +
                                    "?Port Range=4001 - 4004?Type Of Scan=Scan Ports" + c.keys);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, heading + std::string(c.rows));
        EXPECT_NE(folders.ReadDataFile("NetScanner.log")
                      .find(std::string("Address Range: ") + c.host + "\r\n"),
                  std::string::npos);
    }
    // A name without an address (of the family asked for) ends the scan with the look-up's
    // error.
    for (const char* parameters : {"NetScanner://nowhere.scan.test?Port Range=4001",
                                   "NetScanner://alpha6.scan.test?Port Range=4001?IPv4"}) {
        const CRunResult run = Scan(std::string(parameters) + "?Type Of Scan=Scan Ports");
        EXPECT_EQ(run.status, 1) << parameters;
        EXPECT_NE(run.err.find("WSAAsyncGetHostByName"), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "") << parameters;
    }
}

TEST_F(NetScannerIPv6, ResolveAddressesNamesTheAddressesOfAShortRangeAndWritesThem) {
    for (const char* atOnce : {"1", "256"}) {
        SCOPED_TRACE(atOnce);
        const CRunResult run =
            Scan(std::string("NetScanner://fd00:66::1 - fd00:66::8?Type Of Scan=Resolve "
                             "Addresses?Probes At Once=") +
                 atOnce);
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_EQ(run.out,
                  "#\tAddress\tHost Name\n1\tfd00:66::1\talpha6.scan.test\n"
                  "2\tfd00:66::2\tbeta6.scan.test\n3\tfd00:66::5\tgamma6.scan.test\n");
        const std::string hosts = ReadFile(HostsPath());
        EXPECT_TRUE(hosts.ends_with("#\nfd00:66::1               alpha6.scan.test\n"
                                    "fd00:66::2               beta6.scan.test\n"
                                    "fd00:66::5               gamma6.scan.test\n"))
            << hosts;
        const std::string report = ReadFile(folders.Data() + "/report.txt");
        EXPECT_NE(report.find("Address Range: fd00:66::1 - fd00:66::8\r\n"), std::string::npos)
            << report;
        EXPECT_NE(report.find("#1 alpha6.scan.test (fd00:66::1)\r\n"
                              "#2 beta6.scan.test (fd00:66::2)\r\n"
                              "#3 gamma6.scan.test (fd00:66::5)\r\n"),
                  std::string::npos)
            << report;
    }
}

TEST_F(NetScannerIPv6, AWideOrMixedRangeIsRefusedWithoutAScan) {
    const struct {
        const char* range;
        const char* message;
    } cases[] = {
        {"fd00:66::1 - fd00:66::1:0",
         "A range of IPv6 addresses must lie within one /120 (at most 256 addresses, the same "
         "but for the last two hex digits, such as fd00::1 - fd00::40):\nfd00:66::1 - "
         "fd00:66::1:0"},
        {"10.66.6.1 - fd00:66::1",
         "The two ends of an address range must both be IPv4 or both be IPv6 addresses:\n"
         "10.66.6.1 - fd00:66::1"},
    };
    for (const auto& c : cases) {
        const CRunResult run = Scan(std::string("NetScanner://") + c.range +
                                    "?Port Range=4001?Type Of Scan=Scan Ports");
        EXPECT_EQ(run.status, 1) << c.range;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(folders.ReadDataFile("NetScanner.log"), "");
    }
}

}  // namespace
