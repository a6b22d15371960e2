// Many probes at once over links as real networks have them: slow, jittery and lossy, behind
// routers that rate-limit their ICMP errors. No answer within the wait the page promises may
// be missed, and a round trip learned from one host must not cut short the wait for another.
//
//   h0 10.65.1.1 - 10.65.1.2 r1 10.65.2.1 - 10.65.2.2 r2 10.65.3.1 - 10.65.3.2 t
//
// t holds the live hosts of 10.65.9.0/24 on its loopback; the rest of the /24 is silent (t
// does not forward). r2's delay line gives each live host a link of its own (kHosts); r1's
// gives 10.65.9.8 another 300 ms, so that a trace to it meets r2 answering after 300 ms.
// Both routers keep the kernel's ICMP rate limit (one error a second per sender after a
// burst). On 10.65.9.1 (1 ms) and 10.65.9.9 (200 ms) listen ports with and without banners,
// one whose banner comes after 1.5 s and one whose comes after 7 s; t drops the connects to
// ports 1000-1499 of 10.65.9.9. named on 10.65.9.53, 1 s away, names three addresses of
// 10.65.30.0/24.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <regex>
#include <set>

#include "platform/test_support.h"
#include "support/cli.h"
#include "support/delay_line.h"
#include "support/netns.h"
#include "support/text_files.h"

using namespace testsupport;

namespace {

// The live hosts and their links: delay in ms, jitter and loss in percent.
const std::vector<CLinkShape> kHosts = {
    {"10.65.9.1/32", 1},        {"10.65.9.2/32", 30, 50},    {"10.65.9.3/32", 300},
    {"10.65.9.4/32", 2000, 50}, {"10.65.9.5/32", 30, 0, 5},  {"10.65.9.6/32", 30, 0, 30},
    {"10.65.9.8/32", 1},        {"10.65.9.9/32", 200, 25},   {"10.65.9.53/32", 1000, 20},
};

constexpr char kListeners[] = R"(import socket, sys, threading, time
def serve(s, banner, after):
    while True:
        c, _ = s.accept()
        threading.Thread(target=talk, args=(c, banner, after), daemon=True).start()
def talk(c, banner, after):
    try:
        if banner:
            time.sleep(after)
            c.send(banner.encode() + b'\r\n')
        c.recv(16)
    except OSError:
        pass
    c.close()
held = []
for listener in sys.argv[1:]:
    address, port, after, banner = listener.split(',', 3)
    s = socket.socket()
    held.append(s)
    s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    s.bind((address, int(port)))
    s.listen(64)
    threading.Thread(target=serve, args=(s, banner, float(after)), daemon=True).start()
print('ready', flush=True)
time.sleep(3600)
)";

// ADDRESS,PORT,SECONDS,BANNER: the banner after so many seconds; no banner: the port takes
// the inquiry and closes.
const std::vector<std::string> kListenerArgs = {
    "10.65.9.1,22,0,SSH-2.0-slowlinks", "10.65.9.1,80,0,",
    "10.65.9.9,21,0,220 far ready",     "10.65.9.9,25,1.5,220 late banner",
    "10.65.9.9,443,0,",                 "10.65.9.9,1777,7,220 too late",
};

constexpr char kReverseZone[] = R"($TTL 3600
@  IN SOA ns1.slow.test. hostmaster.slow.test. ( 1 3600 900 604800 0 )
   IN NS ns1.slow.test.
3  IN PTR alpha.slow.test.
7  IN PTR beta.slow.test.
12 IN PTR gamma.slow.test.
)";

std::string NamedConf(const std::string& folder) {
    return "options {\n  directory \"" + folder +
           "\";\n  pid-file none;\n  session-keyfile none;\n"
           "  listen-on port 53 { 10.65.9.53; };\n  listen-on-v6 { none; };\n"
           "  recursion no;\n  minimal-responses yes;\n  dnssec-validation no;\n  notify no;\n"
           "};\ncontrols { };\n"
           "zone \"30.65.10.in-addr.arpa\" { type primary; file \"reverse.zone\"; };\n";
}

struct CSlowNetwork {
    CNetns h0{"sh0"}, r1{"sr1"}, r2{"sr2"}, t{"st"};
    platform::CTempFolder folder{"tarnwick-slow-"};
    std::unique_ptr<CDelayLine> near, far;
    std::unique_ptr<CBackground> listeners, named;
    bool ok = false;

    CSlowNetwork() {
        ok = h0.Ok() && r1.Ok() && r2.Ok() && t.Ok() &&
             h0.Link("10.65.1.1/24", r1, "10.65.1.2/24") &&
             r1.Link("10.65.2.1/24", r2, "10.65.2.2/24") &&
             r2.Link("10.65.3.1/24", t, "10.65.3.2/24") &&
             h0.Exec("ip route add default via 10.65.1.2") &&
             r1.Exec("ip route add default via 10.65.2.2") &&
             r2.Exec("ip route add 10.65.1.0/24 via 10.65.2.1") &&
             r2.Exec("ip route add 10.65.9.0/24 via 10.65.3.2") &&
             r2.Exec("ip route add 10.65.30.0/24 via 10.65.3.2") &&
             t.Exec("ip route add default via 10.65.3.1") &&
             t.Exec("nft add table ip s && nft add chain ip s in "
                    "'{ type filter hook input priority 0; }' && "
                    "nft add rule ip s in ip daddr 10.65.9.9 tcp dport 1000-1499 drop") &&
             h0.WriteEtcFile("hosts", "127.0.0.1 localhost\n10.65.9.1 fast.slow.test\n"
                                      "10.65.9.3 slow.slow.test\n10.65.9.4 far.slow.test\n") &&
             h0.WriteEtcFile("nsswitch.conf", "passwd: files\ngroup: files\nhosts: files\n") &&
             h0.WriteEtcFile("resolv.conf", "nameserver 10.65.9.53\noptions attempts:1\n") &&
             h0.WriteEtcFile("services", "ssh 22/tcp\nsmtp 25/tcp\n");
        for (const CLinkShape& host : kHosts) {
            ok = ok && t.AddAddress(host.to, "lo");
        }
        for (CNetns* router : {&r1, &r2}) {
            ok = ok && router->Sysctl("net.ipv4.ip_forward", "1") &&
                 router->Sysctl("net.ipv4.icmp_ratelimit", "1000");
        }
        if (!ok) return;
        const std::string dir = folder.Path();
        near = std::make_unique<CDelayLine>(r1, std::vector<CLinkShape>{{"10.65.9.8/32", 300}},
                                            dir);
        far = std::make_unique<CDelayLine>(r2, kHosts, dir);
        WriteFile(dir + "/listeners.py", kListeners);
        std::vector<std::string> argv = {"/usr/bin/python3", dir + "/listeners.py"};
        argv.insert(argv.end(), kListenerArgs.begin(), kListenerArgs.end());
        listeners = std::make_unique<CBackground>(argv, t.Options(), dir + "/listeners.log");
        WriteFile(dir + "/reverse.zone", kReverseZone);
        WriteFile(dir + "/named.conf", NamedConf(dir));
        named = std::make_unique<CBackground>(
            std::vector<std::string>{"named", "-c", dir + "/named.conf", "-u", "root", "-g"},
            t.Options(), dir + "/named.log");
        ok = near->Ok() && far->Ok() &&
             WaitFor([&] { return ReadFile(dir + "/listeners.log").find("ready") == 0; }) &&
             WaitFor([&] {
                 const CRunResult ptr =
                     RunCommand({"dig", "+short", "+tries=1", "+time=3", "@10.65.9.53", "-x",
                                 "10.65.30.3"},
                                h0.Options());
                 return ptr.status == 0 && ptr.out == "alpha.slow.test.\n";
             });
    }
};

// The cells of each row of a run's output, the heading left out.
std::vector<std::vector<std::string>> Rows(const std::string& out) {
    std::vector<std::vector<std::string>> rows;
    const std::vector<std::string> lines = Lines(out);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        std::vector<std::string> cells;
        std::size_t start = 0;
        for (std::size_t tab = lines[i].find('\t'); tab != std::string::npos;
             start = tab + 1, tab = lines[i].find('\t', start)) {
            cells.push_back(lines[i].substr(start, tab - start));
        }
        cells.push_back(lines[i].substr(start));
        rows.push_back(cells);
    }
    return rows;
}

class SlowLinks : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (IsRoot()) s_net = std::make_unique<CSlowNetwork>();
    }
    static void TearDownTestSuite() { s_net.reset(); }
    void SetUp() override {
        if (!IsRoot()) GTEST_SKIP() << "namespaces need root";
        ASSERT_TRUE(s_net && s_net->ok)
            << "the test network could not be made\n"
            << (s_net ? ReadFile(s_net->folder.Path() + "/named.log") : "");
        std::filesystem::create_directories(folders.Config());
        std::filesystem::create_directories(folders.Data());
    }
    CRunResult Run(const std::string& parameters, const std::string& settings = "") {
        WriteFile(folders.Config() + "/Tarnwick.conf", settings);
        CRunOptions options = s_net->h0.Options();
        options.timeout = std::chrono::seconds(60);
        return RunCli(folders, {parameters}, options);
    }

    CCliFolders folders;
    static std::unique_ptr<CSlowNetwork> s_net;
};

std::unique_ptr<CSlowNetwork> SlowLinks::s_net;

TEST_F(SlowLinks, ASweepFindsEveryLiveHostWhateverItsLink) {
    // 1 ms to 2 s ±50%, 5% and 30% lost: each answers within the five seconds promised, or
    // one of the retries inside them is answered.
    const CRunResult run = Run("NetScanner://10.65.9.0 - 10.65.9.255?Type Of Scan=Ping Addresses");
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::string> found;
    for (const std::vector<std::string>& row : Rows(run.out)) {
        ASSERT_GE(row.size(), 4u) << run.out;
        EXPECT_EQ(row[3], "Echo Reply") << run.out;
        found.push_back(row[1]);
    }
    EXPECT_EQ(found, (std::vector<std::string>{"10.65.9.1", "10.65.9.2", "10.65.9.3", "10.65.9.4",
                                               "10.65.9.5", "10.65.9.6", "10.65.9.8", "10.65.9.9",
                                               "10.65.9.53"}))
        << run.out;
}

TEST_F(SlowLinks, ATraceShowsAHopThatAnswersAfter300Ms) {
    // The first hop answers at once; the second, and the target, only after 300 ms.
    const CRunResult run = Run("TraceRoute://10.65.9.8?End With Hop=10");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto rows = Rows(run.out);
    ASSERT_EQ(rows.size(), 4u) << run.out;  // three hops and the statistics line
    const struct {
        const char* address;
        const char* message;
        int leastMs;
    } hops[] = {{"10.65.1.2", "TTL Exceeded", 0},
                {"10.65.2.2", "TTL Exceeded", 300},
                {"10.65.9.8", "Echo Reply", 300}};
    for (std::size_t hop = 0; hop < 3; ++hop) {
        SCOPED_TRACE(hop + 1);
        ASSERT_EQ(rows[hop].size(), 6u) << run.out;
        EXPECT_EQ(rows[hop][1], hops[hop].address);
        EXPECT_EQ(rows[hop][3], hops[hop].message);
        EXPECT_GE(std::stoi(rows[hop][5]), hops[hop].leastMs);
    }
    EXPECT_TRUE(rows[3][0].starts_with("Out 3, in 3, loss 0%")) << run.out;
}

TEST_F(SlowLinks, APortScanFindsEveryOpenPortOfAHost200MsAway) {
    // After a host 1 ms away, whose answers must not set the wait for the next one; t drops
    // the connects to 1000-1499 of the far host, which its own answers teach it to wait for.
    // The page promises five seconds for an answer: the banner after 1.5 s is shown, the one
    // after 7 s is not. The far host has no name: "Not available" on each of its rows.
    const std::string file = folders.Data() + "/hosts.txt";
    WriteFile(file, "10.65.9.1 fast\n10.65.9.9 far\n");
    const CRunResult run =
        Run("NetScanner://" + file + "?Port Range=1 - 2000?Type Of Scan=Scan Ports");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "#\tAddress\tHost Name\tPort\tProtocol\tService\tResponse Message\n"
              "1\t10.65.9.1\tfast.slow.test\t22\ttcp\tssh\tSSH-2.0-slowlinks<CR><LF>\n"
              "2\t10.65.9.1\tfast.slow.test\t80\t\t\t\n"
              "3\t10.65.9.9\tNot available\t21\t\t\t220 far ready<CR><LF>\n"
              "4\t10.65.9.9\tNot available\t25\ttcp\tsmtp\t220 late banner<CR><LF>\n"
              "5\t10.65.9.9\tNot available\t443\t\t\t\n"
              "6\t10.65.9.9\tNot available\t1777\t\t\tTimeout\n");
    const std::string log = folders.ReadDataFile("NetScanner.log");
    EXPECT_NE(log.find("#3 Not available (10.65.9.9) Port=21, Protocol=, Service=, "
                       "Response Message=220 far ready<CR><LF>\r\n"),
              std::string::npos)
        << log;
}

TEST_F(SlowLinks, AResolveScanWaitsForANameServerASecondAway) {
    // By PTR queries to the name server, and by the system's resolver, which asks the same.
    for (const char* settings : {"[NetScanner]\nUse NameServer=dword:1\nNameServer=sz:10.65.9.53\n",
                                 "[NetScanner]\nUse NameServer=dword:0\n"}) {
        SCOPED_TRACE(settings);
        s_net->h0.WriteEtcFile("nsswitch.conf",
                               "passwd: files\ngroup: files\nhosts: files dns\n");
        const CRunResult run = Run(
            "NetScanner://10.65.30.1 - 10.65.30.16?Type Of Scan=Resolve Addresses", settings);
        s_net->h0.WriteEtcFile("nsswitch.conf", "passwd: files\ngroup: files\nhosts: files\n");
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out,
                  "#\tAddress\tHost Name\n1\t10.65.30.3\talpha.slow.test\n"
                  "2\t10.65.30.7\tbeta.slow.test\n3\t10.65.30.12\tgamma.slow.test\n");
    }
}

}  // namespace
