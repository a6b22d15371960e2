// NetScanner's "Ping Addresses" and "Resolve Addresses" as a user runs them, each inside a
// network of its own.
//
// Ping: a scanning host s0 behind a gateway g, whose 10.66.10.0/24 has a few live hosts (g
// itself and addresses of the namespace lan); g turns every other address away at once with
// "Host Unreachable", except 10.66.10.14, whose requests it drops without a word. The names
// come from s0's own hosts file.
//
//   s0 10.66.20.1 - 10.66.20.2 g 10.66.21.1 - 10.66.21.2 lan
//   live: 10.66.10.1 (g), 10.66.10.5, .6, .12 and .17 (lan); named: .1, .5, .12, .17
//
// Resolve: a real name server (named) on the loopback of the namespace dns serves PTR records
// for 10.66.30.3, .7, .9 and .12; the queries for 10.66.30.9 are dropped before named gets
// them, so that address keeps a scan waiting for its reply.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <regex>
#include <sstream>
#include <thread>

#include "platform/test_support.h"
#include "support/cli.h"
#include "support/netns.h"
#include "support/text_files.h"

using namespace testsupport;

namespace {

// Compared through regex_match like the rows below it; it holds no character that is special in a
// regex, so it stands for itself.
constexpr char kPingHeading[] = "#\tAddress\tHost Name\tMsg Type\tTTL\tTime";
// With hosts set to files alone, no name server is asked, so a name in the ping rows can come from
// nowhere but the hosts file written for s0.
constexpr char kOnlyFiles[] = "passwd: files\ngroup: files\nhosts: files\n";
constexpr const char* kLive[] = {"10.66.10.5", "10.66.10.6", "10.66.10.12", "10.66.10.17"};

// The patterns are regexes, one per line. The size check comes first because the loop indexes both
// vectors with the same i; when it fails it leaves this function, not the calling test.
void ExpectLines(const std::vector<std::string>& lines, const std::vector<std::string>& patterns) {
    ASSERT_EQ(lines.size(), patterns.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // regex_match must cover the whole line, so an extra column or trailing text fails as
        // well.
        EXPECT_TRUE(std::regex_match(lines[i], std::regex(patterns[i])))
            << lines[i] << "\nnot: " << patterns[i];
    }
}

// The generated hosts file: its five header lines, then the lines given.
void ExpectHostsFile(const std::string& path, const std::string& hostLines) {
    // The whole file has to match, so a host line too many fails just as a missing one does.
    // hostLines is spliced in as a regex: callers escape its dots and end each line with \n.
    const std::regex hosts("#\n# Hosts File \\(" + path +
                           "\\)\n# Generated on [A-Z][a-z]+day, [A-Z][a-z]+ \\d\\d, \\d{4} "
                           "\\d\\d:\\d\\d:\\d\\d\n# By Tarnwick Version 2\\.5 beta 3\n#\n" +
                           hostLines);
    const std::string text = ReadFile(path);
    EXPECT_TRUE(std::regex_match(text, hosts)) << text;
}

// A run of the CLI with the page's settings and the program trace on; Start runs it in the
// background, to be stopped.
class CScanRun {
public:
    // Writes the settings file before a run can start. The given settings land at the end of the
    // [NetScanner] section, so each has to be a full line of that section with its own \n; an
    // empty string adds nothing. HostsPath() can be used here because folders is constructed
    // before this body runs.
    explicit CScanRun(const std::string& netscannerSettings) {
        std::filesystem::create_directories(folders.Config());
        std::filesystem::create_directories(folders.Data());
        WriteFile(folders.Config() + "/Tarnwick.conf",
                  "[Diagnostic]\nProgram Trace=dword:1\n[NetScanner]\nGenerate Hosts File=dword:1\n"
                  "Hosts File=sz:" +
                      HostsPath() + "\n" + netscannerSettings);
    }
    // Waits for the CLI to end and returns its status and output; the report goes to report.txt in
    // the data folder, where the tests read it.
    CRunResult Run(const std::string& parameters, const CNetns& ns) {
        CRunOptions options = ns.Options();
        // Several times the five seconds that a scan waits for one silent address, so a run with
        // one such address still ends by itself.
        options.timeout = std::chrono::seconds(30);
        return RunCli(folders, {"--report", folders.Data() + "/report.txt", parameters}, options);
    }
    // Takes the same folders as Run but passes them by hand, asks for no report and sends the
    // output to a file, which can be read once the process is stopped. It must be called before
    // Stop, which uses background unchecked.
    void Start(const std::string& parameters, const CNetns& ns) {
        const std::vector<std::string> argv = {TARNWICK_CLI, "--config-dir", folders.Config(),
                                               "--data-dir", folders.Data(), parameters};
        background = std::make_unique<CBackground>(argv, ns.Options(), OutputPath());
    }
    // Stops the background run as Ctrl+C does; false when it does not end at once.
    bool Stop() {
        if (::kill(background->Pid(), SIGINT) != 0) return false;
        // Three seconds is less than the five that a scan waits for a silent address. A scan
        // stopped about 300 ms into such a wait has over four seconds left, so one that sat out
        // its time-out instead of giving up would fail here.
        return WaitFor([&] { return !background->Running(); }, std::chrono::seconds(3));
    }
    std::string HostsPath() const { return folders.Data() + "/scan.hosts"; }
    std::string OutputPath() const { return folders.Data() + "/stopped.out"; }
    // Holds the program trace that the constructor's settings switch on; the tests count the
    // OnFinished() calls in it.
    std::string Trace() const { return folders.ReadDataFile("Tarnwick.trace"); }

    // Declared before background, so it is destroyed after it: the folders object is still there
    // while the background run is torn down.
    CCliFolders folders;
    // Null until Start; Run does not use it.
    std::unique_ptr<CBackground> background;
};

// One network is built for the whole suite and shared by its tests, which send probes through it
// but do not change it. SetUpTestSuite records success in ok instead of asserting, and SetUp turns
// that into a skip or a failure for each test.
class NetScannerPingScan : public ::testing::Test {
protected:
    struct CSubnet {
        CNetns s0{"ps0"}, g{"pg"}, lan{"plan"};
        bool ok = false;
    };

    // Without root s_net stays null, and SetUp skips the tests before it looks at it.
    static void SetUpTestSuite() {
        if (!IsRoot()) return;
        s_net = new CSubnet;
        CSubnet& n = *s_net;
        std::string live = "10.66.10.1";
        for (const char* address : kLive) live += std::string(", ") + address;
        bool ok =
            n.s0.Ok() && n.g.Ok() && n.lan.Ok() &&
            n.s0.Link("10.66.20.1/24", n.g, "10.66.20.2/24") &&
            n.g.Link("10.66.21.1/24", n.lan, "10.66.21.2/24") &&
            n.s0.Exec("ip route add default via 10.66.20.2") &&
            n.g.Exec("ip addr add 10.66.10.1/32 dev lo") &&
            n.g.Exec("ip route add 10.66.10.0/24 via 10.66.21.2") &&
            n.lan.Exec("ip route add default via 10.66.21.1") &&
            n.g.Sysctl("net.ipv4.ip_forward", "1") && n.g.Sysctl("net.ipv4.icmp_ratemask", "0") &&
            n.s0.WriteEtcFile("hosts",
                              "127.0.0.1 localhost\n10.66.10.1 gw.scan.test\n"
                              "10.66.10.5 alpha.scan.test alpha\n10.66.10.12 gamma.scan.test\n"
                              "10.66.10.17 delta.scan.test\n") &&
            n.s0.WriteEtcFile("nsswitch.conf", kOnlyFiles) &&
            n.s0.WriteEtcFile("resolv.conf", "nameserver 127.0.0.1\n");
        ok = ok && n.g.Exec("nft add table ip scan") &&
             n.g.Exec(
                 "nft add chain ip scan forward "
                 "'{ type filter hook forward priority 0; policy accept; }'") &&
             n.g.Exec("nft add rule ip scan forward ip daddr '{ " + live + " }' accept") &&
             n.g.Exec("nft add rule ip scan forward ip daddr 10.66.10.14 drop") &&
             n.g.Exec(
                 "nft add rule ip scan forward ip daddr 10.66.10.0/24 "
                 "reject with icmp type host-unreachable");
        // A /32 on the loopback is enough for lan to answer pings to the address, as g routes the
        // whole /24 to it.
        for (const char* address : kLive) {
            ok = ok && n.lan.Exec(std::string("ip addr add ") + address + "/32 dev lo");
        }
        // Set last, so a network that is only partly built counts as not made.
        n.ok = ok;
    }
    // Deleting null is harmless, which covers the run without root.
    static void TearDownTestSuite() {
        delete s_net;
        s_net = nullptr;
    }
    void SetUp() override {
        // Checked first, so that a lack of root shows as a skip and not as a network failure.
        if (!IsRoot()) GTEST_SKIP() << "namespaces need root";
        ASSERT_TRUE(s_net && s_net->ok) << "the test network could not be made";
    }

    // A pointer rather than a static object, so the namespaces are made when the suite starts and
    // go when it ends.
    static CSubnet* s_net;
};

NetScannerPingScan::CSubnet* NetScannerPingScan::s_net = nullptr;

TEST_F(NetScannerPingScan, ListsOnlyTheLiveHostsAndWritesTheNamedOnes) {
    CScanRun scan("");
    const CRunResult run =
        scan.Run("NetScanner://10.66.10.0-10.66.10.13?Type Of Scan=Ping Addresses", s_net->s0);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    ExpectLines(Lines(run.out),
                {kPingHeading, "1\t10\\.66\\.10\\.1\tgw\\.scan\\.test\tEcho Reply\t64\t\\d+",
                 "2\t10\\.66\\.10\\.5\talpha\\.scan\\.test\tEcho Reply\t63\t\\d+",
                 "3\t10\\.66\\.10\\.6\tUnavailable\tEcho Reply\t63\t\\d+",
                 "4\t10\\.66\\.10\\.12\tgamma\\.scan\\.test\tEcho Reply\t63\t\\d+"});
    ExpectHostsFile(scan.HostsPath(),
                    "10\\.66\\.10\\.1               gw\\.scan\\.test\n"
                    "10\\.66\\.10\\.5               alpha\\.scan\\.test\n"
                    "10\\.66\\.10\\.12              gamma\\.scan\\.test\n");
    const std::string log = scan.folders.ReadDataFile("NetScanner.log");
    EXPECT_TRUE(log.starts_with("NetScanner - Ping Range - ")) << log;
    // With no settings given, this block shows the values that a scan uses by default. The log
    // ends its lines with \r\n, unlike the hosts file.
    EXPECT_NE(log.find("\r\n\r\nAddress Range: 10.66.10.0 - 10.66.10.13\r\n"
                       "Number of Packets: 1\r\nPacket size: 64\r\nTimeout: 5\r\n"
                       "Resolve Addresses: Yes\r\nDon't Fragment: No\r\n\r\n"),
              std::string::npos)
        << log;
    // Ten of the 14 addresses were turned away with "Host Unreachable", yet the count is Out 4:
    // such addresses do not enter the statistics.
    EXPECT_NE(log.find("\r\nStatistics: Out 4, in 4, loss 0%, "), std::string::npos) << log;
    const std::string report = ReadFile(scan.folders.Data() + "/report.txt");
    EXPECT_TRUE(report.starts_with("NetScanner - Ping Range - ")) << report;
    // The report numbers its entries as the rows do, so the fourth live host is #4 here as well.
    EXPECT_NE(report.find("#4 gamma.scan.test (10.66.10.12): Echo Reply, ttl=63, "),
              std::string::npos)
        << report;
    EXPECT_EQ(CountOf(scan.Trace(), "CTarnwickDlg::CNetScannerPing::OnFinished()"), 1);
}

TEST_F(NetScannerPingScan, StopEndsTheScanWithTheRowsSoFar) {
    CScanRun scan("");
    // One address after another: 10.66.10.14 never answers, the scan waits there for its
    // five seconds.
    scan.Start("NetScanner://10.66.10.0 - 10.66.10.20?Type Of Scan=Ping Addresses?Probes At Once=1",
               s_net->s0);
    ASSERT_TRUE(
        WaitFor([&] { return ReadFile(scan.HostsPath()).find("gamma") != std::string::npos; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(scan.Stop());
    const std::vector<std::string> out = Lines(ReadFile(scan.OutputPath()));
    // The heading and four rows. It has to be an ASSERT, because out[4] is read next.
    ASSERT_EQ(out.size(), 5u) << ReadFile(scan.OutputPath());
    EXPECT_TRUE(out[4].starts_with("4\t10.66.10.12\tgamma.scan.test\t")) << out[4];
    // delta (10.66.10.17) comes after the stop: no row, no hosts line.
    ExpectHostsFile(scan.HostsPath(),
                    "10\\.66\\.10\\.1 +gw\\.scan\\.test\n10\\.66\\.10\\.5 +alpha\\.scan\\.test\n"
                    "10\\.66\\.10\\.12 +gamma\\.scan\\.test\n");
    // The log was closed with its statistics block: the request to 10.66.10.14 went out.
    EXPECT_NE(scan.folders.ReadDataFile("NetScanner.log").find("\r\nStatistics: Out 5, in 4, "),
              std::string::npos)
        << scan.folders.ReadDataFile("NetScanner.log");
    // A stopped scan goes through the same end as a full one, and does so once.
    EXPECT_EQ(CountOf(scan.Trace(), "CTarnwickDlg::CNetScannerPing::OnFinished()"), 1);
}

constexpr char kReverseZone[] = R"($TTL 3600
@  IN SOA ns1.resolve.test. hostmaster.resolve.test. ( 1 3600 900 604800 0 )
   IN NS ns1.resolve.test.
3  IN PTR alpha.resolve.test.
7  IN PTR beta.resolve.test.
9  IN PTR hidden.resolve.test.
12 IN PTR gamma.resolve.test.
)";

// The same for fd00:66:30::/64: names for fd00:66:30::3 and ::7.
constexpr char kReverseZone6[] = R"($TTL 3600
@  IN SOA ns1.resolve.test. hostmaster.resolve.test. ( 1 3600 900 604800 0 )
   IN NS ns1.resolve.test.
3.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0  IN PTR alpha6.resolve.test.
7.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0  IN PTR beta6.resolve.test.
)";

std::string NamedConf(const std::string& folder) {
    return "options {\n  directory \"" + folder +
           "\";\n  pid-file none;\n  session-keyfile none;\n"
           "  listen-on port 53 { 127.0.0.1; };\n  listen-on-v6 { none; };\n"
           "  recursion no;\n  minimal-responses yes;\n  dnssec-validation no;\n  notify no;\n"
           "};\ncontrols { };\n"
           "zone \"30.66.10.in-addr.arpa\" { type primary; file \"reverse.zone\"; };\n"
           "zone \"0.0.0.0.0.3.0.0.6.6.0.0.0.0.d.f.ip6.arpa\" { type primary; "
           "file \"reverse6.zone\"; };\n";
}

// One name server serves all the tests of this suite; they only query it, so their order does not
// matter. ready stays false unless the server has given a correct answer, and SetUp then fails
// each test with the server's log.
class NetScannerResolveScan : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so named goes first, before the folder with its zone
    // files and the namespace it runs in.
    struct CServer {
        CNetns ns{"rdns"};
        platform::CTempFolder folder{"tarnwick-resolve-"};
        std::unique_ptr<CBackground> named;
        bool ready = false;
    };

    static void SetUpTestSuite() {
        if (!IsRoot()) return;
        s_server = new CServer;
        CServer& s = *s_server;
        const std::string dir = s.folder.Path();
        WriteFile(dir + "/reverse.zone", kReverseZone);
        WriteFile(dir + "/reverse6.zone", kReverseZone6);
        WriteFile(dir + "/named.conf", NamedConf(dir));
        // The queries for 9.30.66.10.in-addr.arpa (label "9", then "30") never reach named:
        // they are dropped as they arrive (a drop on the way out would fail the send).
        const bool ok =
            s.ns.Ok() && s.ns.WriteEtcFile("hosts", "127.0.0.1 localhost\n") &&
            s.ns.WriteEtcFile("nsswitch.conf", "hosts: files dns\n") &&
            s.ns.WriteEtcFile("resolv.conf",
                              "nameserver 127.0.0.1\noptions timeout:1 attempts:1\n") &&
            s.ns.Exec("nft add table ip dns") &&
            s.ns.Exec("nft add chain ip dns in '{ type filter hook input priority 0; }'") &&
            s.ns.Exec("nft add rule ip dns in udp dport 53 @th,160,40 0x0139023330 drop");
        if (!ok) return;
        // -g keeps named in the foreground and sends its log to stderr, so the process can be
        // watched and ended from here and named.log has something to show when SetUp fails.
        s.named = std::make_unique<CBackground>(
            std::vector<std::string>{"named", "-c", dir + "/named.conf", "-u", "root", "-g"},
            s.ns.Options(), dir + "/named.log");
        // A running process may not serve its zones yet, so the address is asked until the right
        // name comes back. The exit status alone would not do: dig also ends with 0 when the reply
        // is an error.
        s.ready = WaitFor([&] {
            const CRunResult ptr = RunCommand(
                {"dig", "+short", "+tries=1", "+time=1", "@127.0.0.1", "-x", "10.66.30.3"},
                s.ns.Options());
            return ptr.status == 0 && ptr.out == "alpha.resolve.test.\n";
        });
    }
    static void TearDownTestSuite() {
        delete s_server;
        s_server = nullptr;
    }
    void SetUp() override {
        if (!IsRoot()) GTEST_SKIP() << "namespaces need root";
        ASSERT_TRUE(s_server && s_server->ready)
            << (s_server ? ReadFile(s_server->folder.Path() + "/named.log") : "");
    }

    static CServer* s_server;
};

NetScannerResolveScan::CServer* NetScannerResolveScan::s_server = nullptr;

// Sends PTR queries straight to the server; with "Use NameServer=dword:0" the look-ups go through
// the system's resolver, which finds the same server in resolv.conf.
constexpr char kByNameServer[] = "Use NameServer=dword:1\nNameServer=sz:127.0.0.1\n";

TEST_F(NetScannerResolveScan, ListsOnlyTheAddressesWithNamesAndWritesThem) {
    // By PTR queries to the name server, and by the system's resolver, which asks the same.
    const struct {
        const char* settings;
        // The text expected in the log, which also names the case in failure messages.
        const char* typeOfSearch;
    } cases[] = {{kByNameServer, "Type of Search: PTR "},
                 {"Use NameServer=dword:0\n", "Type of Search: Use Winsock Function GetHostByX"}};
    // Each case has its own CScanRun, so no log, report or hosts file is left over from the case
    // before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typeOfSearch);
        CScanRun scan(c.settings);
        const CRunResult run = scan.Run(
            "NetScanner://10.66.30.1 - 10.66.30.8?Type Of Scan=Resolve Addresses", s_server->ns);
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        // No column varies here, so the output is compared as it is. The range ends at .8, before
        // the address whose queries are dropped; the six addresses without a record give no row.
        EXPECT_EQ(run.out,
                  "#\tAddress\tHost Name\n1\t10.66.30.3\talpha.resolve.test\n"
                  "2\t10.66.30.7\tbeta.resolve.test\n");
        ExpectHostsFile(scan.HostsPath(),
                        "10\\.66\\.30\\.3               alpha\\.resolve\\.test\n"
                        "10\\.66\\.30\\.7               beta\\.resolve\\.test\n");
        const std::string log = scan.folders.ReadDataFile("NetScanner.log");
        EXPECT_TRUE(log.starts_with("NetScanner - Resolve Range - ")) << log;
        EXPECT_NE(log.find("Address Range: 10.66.30.1 - 10.66.30.8\r\n"), std::string::npos) << log;
        EXPECT_NE(log.find(c.typeOfSearch), std::string::npos) << log;
        EXPECT_NE(log.find("Timeout: 5\r\n"), std::string::npos) << log;
        const std::string report = ReadFile(scan.folders.Data() + "/report.txt");
        EXPECT_TRUE(report.starts_with("NetScanner - Resolve Range - ")) << report;
        EXPECT_NE(report.find("#1 alpha.resolve.test (10.66.30.3)\r\n"
                              "#2 beta.resolve.test (10.66.30.7)\r\n"),
                  std::string::npos)
            << report;
        EXPECT_EQ(CountOf(scan.Trace(), "CTarnwickDlg::CNetScannerResolve::OnFinished()"), 1);
    }
}

// An IPv6 range: ip6.arpa names by PTR queries, and the system's reverse look-ups, which ask
// the same server; one after another and many at once.
TEST_F(NetScannerResolveScan, AnIPv6RangeIsResolvedUnderIp6Arpa) {
    // Two ways to look up times two widths makes four runs, all held to the same rows in address
    // order.
    for (const char* settings : {kByNameServer, "Use NameServer=dword:0\n"}) {
        for (const char* atOnce : {"1", "256"}) {
            SCOPED_TRACE(std::string(settings) + atOnce);
            CScanRun scan(settings);
            const CRunResult run = scan.Run(
                std::string("NetScanner://fd00:66:30::1 - fd00:66:30::8?Type Of Scan=Resolve "
                            "Addresses?Probes At Once=") +
                    atOnce,
                s_server->ns);
            ASSERT_EQ(run.status, 0) << run.out << run.err;
            EXPECT_EQ(run.out,
                      "#\tAddress\tHost Name\n1\tfd00:66:30::3\talpha6.resolve.test\n"
                      "2\tfd00:66:30::7\tbeta6.resolve.test\n");
            ExpectHostsFile(scan.HostsPath(),
                            "fd00:66:30::3            alpha6\\.resolve\\.test\n"
                            "fd00:66:30::7            beta6\\.resolve\\.test\n");
        }
    }
}

TEST_F(NetScannerResolveScan, AnAddressFileIsResolvedLineByLine) {
    CScanRun scan(kByNameServer);
    const std::string file = scan.folders.Data() + "/lmhosts";
    WriteFile(file, "# to resolve\n10.66.30.12 gamma # last\n10.66.30.4\nnone here\n10.66.30.3\n");
    const CRunResult run =
        scan.Run("NetScanner://" + file + "?Type Of Scan=Resolve Addresses", s_server->ns);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.out,
              "#\tAddress\tHost Name\n1\t10.66.30.12\tgamma.resolve.test\n"
              "2\t10.66.30.3\talpha.resolve.test\n");
}

TEST_F(NetScannerResolveScan, StopEndsTheScanWithTheRowsSoFar) {
    CScanRun scan(kByNameServer);
    // One address after another: the reply for 10.66.30.9 never comes, the scan waits there
    // for its five seconds.
    scan.Start(
        "NetScanner://10.66.30.1 - 10.66.30.20?Type Of Scan=Resolve Addresses?Probes At Once=1",
        s_server->ns);
    ASSERT_TRUE(
        WaitFor([&] { return ReadFile(scan.HostsPath()).find("beta") != std::string::npos; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(scan.Stop());
    // gamma (10.66.30.12) comes after the stop: no row, no hosts line.
    EXPECT_EQ(ReadFile(scan.OutputPath()),
              "#\tAddress\tHost Name\n1\t10.66.30.3\talpha.resolve.test\n"
              "2\t10.66.30.7\tbeta.resolve.test\n");
    ExpectHostsFile(
        scan.HostsPath(),
        "10\\.66\\.30\\.3 +alpha\\.resolve\\.test\n10\\.66\\.30\\.7 +beta\\.resolve\\.test\n");
    EXPECT_EQ(CountOf(scan.Trace(), "CTarnwickDlg::CNetScannerResolve::OnFinished()"), 1);
}

// What two runs of the same walk leave, without the dates and the run's own folder.
std::string Blotted(const CScanRun& scan, std::string text) {
    // Group 1 keeps the words before the date. The match ends before \r or \n, so the line endings
    // are still compared.
    static const std::regex kDated("(Resolve Range - |# Generated on )[^\r\n]*");
    // Ends because "DATA" does not contain the folder's path: each pass leaves one occurrence
    // fewer.
    for (std::size_t at; (at = text.find(scan.folders.Data())) != std::string::npos;) {
        text.replace(at, scan.folders.Data().size(), "DATA");
    }
    return std::regex_replace(text, kDated, "$1DATE");
}

TEST_F(NetScannerResolveScan, ManyAtOnceGiveTheRowsLogReportAndHostsFileOfOneAtATime) {
    for (const char* settings : {kByNameServer, "Use NameServer=dword:0\n"}) {
        SCOPED_TRACE(settings);
        // Separate folders let the two runs go on at the same time without sharing a file.
        CScanRun one(settings), many(settings);
        const std::string walk = "NetScanner://10.66.30.1 - 10.66.30.12?Type Of Scan=Resolve Addresses";
        auto oneRun = std::async(std::launch::async, [&] {
            return one.Run(walk + "?Probes At Once=1", s_server->ns);
        });
        const CRunResult manyRun = many.Run(walk + "?Probes At Once=256", s_server->ns);
        const CRunResult oneResult = oneRun.get();
        ASSERT_EQ(oneResult.status, 0) << oneResult.err;
        // The narrow run is checked against fixed rows first; the wide run is then compared with
        // it, so the two cannot agree on a wrong result.
        EXPECT_EQ(oneResult.out,
                  "#\tAddress\tHost Name\n1\t10.66.30.3\talpha.resolve.test\n"
                  "2\t10.66.30.7\tbeta.resolve.test\n3\t10.66.30.12\tgamma.resolve.test\n");
        EXPECT_EQ(manyRun.status, 0) << manyRun.err;
        EXPECT_EQ(manyRun.out, oneResult.out);
        for (const std::string file : {"NetScanner.log", "report.txt", "scan.hosts"}) {
            EXPECT_EQ(Blotted(many, many.folders.ReadDataFile(file)),
                      Blotted(one, one.folders.ReadDataFile(file)))
                << file;
        }
        EXPECT_EQ(CountOf(many.Trace(), "CTarnwickDlg::CNetScannerResolve::OnFinished()"), 1);
    }
}

TEST_F(NetScannerResolveScan, StopEndsAWalkWithManyAtOnce) {
    // The rate limit keeps the walk going for some seconds.
    CScanRun scan(std::string(kByNameServer) + "Probes Per Second=dword:5\n");
    // At five probes a second the 60 addresses take about 12 seconds, so the walk is far from its
    // end when the stop comes.
    scan.Start("NetScanner://10.66.30.1 - 10.66.30.60?Type Of Scan=Resolve Addresses",
               s_server->ns);
    // The first blank line in the log closes its heading block, which shows that the scan has
    // begun.
    ASSERT_TRUE(WaitFor([&] {
        return scan.folders.ReadDataFile("NetScanner.log").find("\r\n\r\n") != std::string::npos;
    }));
    std::this_thread::sleep_for(std::chrono::seconds(1));
    ASSERT_TRUE(scan.Stop());
    // Whatever was listed is in the hosts file, in order; the rest never came.
    const std::vector<std::string> rows = Lines(ReadFile(scan.OutputPath()));
    const std::string hosts = ReadFile(scan.HostsPath());
    // Starts at 1 to pass over the heading. How many rows have come by then is not fixed, and with
    // none the loop does not run.
    for (std::size_t row = 1; row < rows.size(); ++row) {
        EXPECT_TRUE(rows[row].starts_with(std::to_string(row) + "\t")) << rows[row];
        const std::string name = rows[row].substr(rows[row].rfind('\t') + 1);
        EXPECT_NE(hosts.find(name), std::string::npos) << hosts;
    }
    EXPECT_EQ(CountOf(scan.Trace(), "CTarnwickDlg::CNetScannerResolve::OnFinished()"), 1);
}

}  // namespace
