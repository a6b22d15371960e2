// NetScanner's port scan as a user runs it, inside a namespace of its own: a real SSH
// daemon for a banner, listeners that stay silent or close at once, names from the
// namespace's own hosts and services files, and nothing else listening.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "platform/test_support.h"
#include "support/cli.h"
#include "support/netns.h"
#include "support/text_files.h"

using namespace testsupport;

namespace {

// Listeners given as MODE:ADDRESS:PORT; "silent" never accepts (the kernel completes the
// connection and nothing is said), "close" accepts, takes the inquiry and closes.
constexpr char kListeners[] = R"(import socket, sys, threading, time
def close_all(s):
    while True:
        c, _ = s.accept()
        c.recv(16)
        c.close()
held = []
for listener in sys.argv[1:]:
    mode, address, port = listener.split(':')
    s = socket.socket()
    held.append(s)
    s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    s.bind((address, int(port)))
    s.listen(16)
    if mode == 'close':
        threading.Thread(target=close_all, args=(s,), daemon=True).start()
print('ready', flush=True)
time.sleep(3600)
)";

// The log lines of a scan: everything after the blank line that ends the port set.
std::vector<std::string> LogLines(const std::string& log) {
    const std::size_t start = log.find("Port Range: ");
    if (start == std::string::npos) return {};
    std::vector<std::string> lines;
    std::size_t at = log.find("\r\n\r\n", start);
    for (at = at == std::string::npos ? log.size() : at + 4; at < log.size();) {
        const std::size_t end = log.find("\r\n", at);
        if (end == std::string::npos) break;
        lines.push_back(log.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

class NetScannerPortScan : public ::testing::Test {
protected:
    struct CHosts {
        CNetns ns{"scan"};
        platform::CTempFolder folder{"tarnwick-netscan-"};
        std::unique_ptr<CBackground> sshd;
        std::unique_ptr<CBackground> listeners;
        bool ready = false;
    };

    static void SetUpTestSuite() {
        if (!IsRoot()) return;
        s_hosts = new CHosts;
        CHosts& h = *s_hosts;
        const std::string dir = h.folder.Path();
        bool ok = h.ns.Ok() &&
                  h.ns.Exec("ip addr add 10.66.0.1/32 dev lo && ip addr add 10.66.0.2/32 dev lo") &&
                  h.ns.WriteEtcFile("hosts",
                                    "127.0.0.1 localhost\n10.66.0.1 alpha.scan.test alpha\n"
                                    "10.66.0.2 beta.scan.test\n") &&
                  // A name server inside the namespace where none listens: look-ups of
                  // unknown addresses fail at once and never leave it.
                  h.ns.WriteEtcFile("resolv.conf",
                                    "nameserver 127.0.0.1\noptions timeout:1 attempts:1\n") &&
                  h.ns.WriteEtcFile("services",
                                    "ssh 22/tcp\nsmtp 25/tcp mail\n"
                                    "silent-svc 4000/tcp\nclose-svc 4002/tcp\n");
        // sshd wants its privilege separation folder, as the package's start-up makes it.
        ::mkdir("/run/sshd", 0755);
        ok = ok && Shell("ssh-keygen -q -t ed25519 -N '' -f " + dir + "/host_key");
        WriteFile(dir + "/sshd_config",
                  "Port 22\nListenAddress 10.66.0.1\nListenAddress 10.66.0.2\n"
                  "HostKey " +
                      dir + "/host_key\nPidFile none\nUsePAM no\n");
        WriteFile(dir + "/listeners.py", kListeners);
        if (!ok) return;
        h.sshd = std::make_unique<CBackground>(
            std::vector<std::string>{"/usr/sbin/sshd", "-D", "-e", "-f", dir + "/sshd_config"},
            h.ns.Options(), dir + "/sshd.log");
        h.listeners = std::make_unique<CBackground>(
            std::vector<std::string>{"/usr/bin/python3", dir + "/listeners.py",
                                     "silent:10.66.0.1:4000", "close:0.0.0.0:4001",
                                     "close:0.0.0.0:4002"},
            h.ns.Options(), dir + "/listeners.log");
        h.ready = WaitFor([&] {
            return ReadFile(dir + "/sshd.log").find("listening on 10.66.0.2 port 22") !=
                       std::string::npos &&
                   ReadFile(dir + "/listeners.log").find("ready") != std::string::npos;
        });
    }
    static void TearDownTestSuite() {
        delete s_hosts;
        s_hosts = nullptr;
    }
    void SetUp() override {
        if (!IsRoot()) GTEST_SKIP() << "namespaces need root";
        ASSERT_TRUE(s_hosts && s_hosts->ready)
            << (s_hosts ? ReadFile(s_hosts->folder.Path() + "/sshd.log") : "");
    }
    CRunResult Scan(const std::string& parameters) {
        return RunCli(folders, {"--report", folders.Data() + "/report.txt", parameters},
                      s_hosts->ns.Options());
    }
    std::string Path(const std::string& name) const { return s_hosts->folder.Path() + "/" + name; }

    static CHosts* s_hosts;
    CCliFolders folders;
};

NetScannerPortScan::CHosts* NetScannerPortScan::s_hosts = nullptr;

TEST_F(NetScannerPortScan, ListsExactlyTheListeningPortsWithBannersNamesAndLogLines) {
    const CRunResult run =
        Scan("NetScanner://10.66.0.1?Port Range=1 - 5000?Type Of Scan=Scan Ports");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> out = Lines(run.out);
    ASSERT_EQ(out.size(), 5u) << run.out;
    EXPECT_EQ(out[0], "#\tAddress\tHost Name\tPort\tProtocol\tService\tResponse Message");
    EXPECT_TRUE(out[1].starts_with("1\t10.66.0.1\talpha.scan.test\t22\ttcp\tssh\tSSH-2.0-OpenSSH_"))
        << out[1];
    EXPECT_NE(out[1].find("<CR><LF>"), std::string::npos) << out[1];
    EXPECT_EQ(out[2], "2\t10.66.0.1\talpha.scan.test\t4000\ttcp\tsilent-svc\tTimeout");
    EXPECT_EQ(out[3], "3\t10.66.0.1\talpha.scan.test\t4001\t\t\t");
    EXPECT_EQ(out[4], "4\t10.66.0.1\talpha.scan.test\t4002\ttcp\tclose-svc\t");

    const std::string log = folders.ReadDataFile("NetScanner.log");
    EXPECT_TRUE(log.starts_with("NetScanner - Scan Ports - ")) << log;
    EXPECT_NE(
        log.find("\r\n\r\nAddress Range: 10.66.0.1 - 10.66.0.1\r\nPort Range: 1 - 5000\r\n\r\n"),
        std::string::npos)
        << log;
    const std::vector<std::string> lines = LogLines(log);
    ASSERT_EQ(lines.size(), 4u) << log;
    const std::string banner = out[1].substr(out[1].rfind('\t') + 1);
    EXPECT_EQ(lines[0],
              "#1 alpha.scan.test (10.66.0.1) Port=22, Protocol=tcp, Service=ssh, "
              "Response Message=" +
                  banner);
    EXPECT_EQ(lines[1],
              "#2 alpha.scan.test (10.66.0.1) Port=4000, Protocol=tcp, Service=silent-svc");
    EXPECT_EQ(lines[2], "#3 alpha.scan.test (10.66.0.1) Port=4001, Protocol=, Service=");
    EXPECT_EQ(lines[3],
              "#4 alpha.scan.test (10.66.0.1) Port=4002, Protocol=tcp, Service=close-svc");
    // The report is the header and the same lines.
    const std::string report = ReadFile(folders.Data() + "/report.txt");
    EXPECT_TRUE(report.starts_with("NetScanner - Scan Ports - ")) << report;
    EXPECT_EQ(LogLines(report), lines);
}

TEST_F(NetScannerPortScan, AddressAndPortFilesProbeExactlyWhatTheyName) {
    WriteFile(Path("hosts.scan"),
              "# the hosts to scan\n10.66.0.1\talpha  # first\n"
              "no address on this line\n# 10.66.0.3 left out\n"
              "10.66.0.2 beta.scan.test\n");
    WriteFile(Path("services.scan"), "ssh 22/tcp\nclose-b 4001/udp\nsmtp 25/tcp\n4002 # closes\n");
    const CRunResult run =
        Scan("NetScanner://" + Path("hosts.scan") + "?Port Range=" + Path("services.scan") +
             "?Type Of Scan=Scan Ports");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = LogLines(folders.ReadDataFile("NetScanner.log"));
    ASSERT_EQ(lines.size(), 4u) << folders.ReadDataFile("NetScanner.log");
    EXPECT_TRUE(
        lines[0].starts_with("#1 alpha.scan.test (10.66.0.1) Port=22, Protocol=tcp, "
                             "Service=ssh, Response Message=SSH-2.0-"))
        << lines[0];
    EXPECT_EQ(lines[1],
              "#2 alpha.scan.test (10.66.0.1) Port=4002, Protocol=tcp, Service=close-svc");
    // The port file was read again from its top for the second address.
    EXPECT_TRUE(
        lines[2].starts_with("#3 beta.scan.test (10.66.0.2) Port=22, Protocol=tcp, "
                             "Service=ssh, Response Message=SSH-2.0-"))
        << lines[2];
    EXPECT_EQ(lines[3], "#4 beta.scan.test (10.66.0.2) Port=4002, Protocol=tcp, Service=close-svc");
    const std::string log = folders.ReadDataFile("NetScanner.log");
    EXPECT_NE(log.find("Address Range: " + Path("hosts.scan") +
                       "\r\nPort Range: " + Path("services.scan") + "\r\n\r\n"),
              std::string::npos)
        << log;
}

TEST_F(NetScannerPortScan, ATextThatIsNeitherRangeNorFileIsRefused) {
    const CRunResult run = Scan("NetScanner://10.66.0.1?Port Range=21,25?Type Of Scan=Scan Ports");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("The port range is neither a range of ports from 1 to 65535 nor a "
                           "file that can be read:\n21,25"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(folders.ReadDataFile("NetScanner.log"), "");
}

TEST_F(NetScannerPortScan, StopDuringAScanEndsItWithTheRowsSoFar) {
    const std::vector<std::string> argv = {
        TARNWICK_CLI,     "--config-dir",
        folders.Config(), "--data-dir",
        folders.Data(),
        "NetScanner://10.66.0.1?Port Range=1 - 5000?Type Of Scan=Scan Ports?Probes At Once=1"};
    const std::string output = Path("stopped.out");
    CBackground cli(argv, s_hosts->ns.Options(), output);
    // One port after another: port 22 is logged, then the scan waits five seconds for the
    // silent port 4000.
    ASSERT_TRUE(WaitFor(
        [&] { return folders.ReadDataFile("NetScanner.log").find("#1 ") != std::string::npos; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_EQ(::kill(cli.Pid(), SIGINT), 0);
    ASSERT_TRUE(WaitFor([&] { return !cli.Running(); }, std::chrono::seconds(3)));
    const std::vector<std::string> out = Lines(ReadFile(output));
    ASSERT_EQ(out.size(), 3u) << ReadFile(output);
    EXPECT_TRUE(out[1].starts_with("1\t10.66.0.1\talpha.scan.test\t22\t")) << out[1];
    EXPECT_EQ(out[2], "2\t10.66.0.1\t\t4000\t\t\t");  // listed on connect, never answered
    EXPECT_EQ(LogLines(folders.ReadDataFile("NetScanner.log")).size(), 1u);
}

TEST(NetScannerSelfConnect, AProbeThatMeetsItselfIsAClosedPort) {
    if (!IsRoot()) GTEST_SKIP() << "namespaces need root";
    CNetns ns("self");
    ASSERT_TRUE(ns.Ok());
    ASSERT_TRUE(ns.WriteEtcFile("resolv.conf", "nameserver 127.0.0.1\n"));
    // With one source port to choose from, a connect to that port on loopback meets itself.
    ASSERT_TRUE(ns.Sysctl("net.ipv4.ip_local_port_range", "45000 45000"));
    CCliFolders folders;
    const CRunResult run = RunCli(
        folders, {"NetScanner://127.0.0.1?Port Range=45000?Type Of Scan=Scan Ports"}, ns.Options());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(LogLines(folders.ReadDataFile("NetScanner.log")).empty());
}

}  // namespace
