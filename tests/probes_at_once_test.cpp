// Many probes at once against one probe at a time, on the same network: the port scan, the
// ping range and the trace route must give the same rows, log lines, report and hosts file
// either way; and Stop ends a run with many probes in flight at once.
//
//   h0 10.62.1.1 - 10.62.1.2 r1 10.62.2.1 - 10.62.2.2 r2 10.62.3.1 - 10.62.3.2 t
//
// r1 never sends "TTL Exceeded" (a silent hop) and drops what goes to 10.62.7.0/24; r2 lets
// through to the live hosts 10.62.9.5, .6, .12 and .17 (on t), drops what goes to 10.62.9.14
// and turns the rest of 10.62.9.0/24 away with "Host Unreachable". On 10.62.3.2, t has a port
// with a banner (25), two that accept and say nothing (4000, 4003), one that closes at once
// (4001), two whose connects it drops (4100, 4101); every other port is closed.
//
// The links are slow as real ones (delay lines, support/delay_line.h): r1 holds what goes to
// 10.62.9.0/24 for 30 ms ±50%; r2 holds 10.62.9.6 another 300 ms, 10.62.9.12 another
// 1.5 s ±50% and t 2 ms ±50%.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <future>
#include <memory>
#include <regex>
#include <thread>

#include "platform/test_support.h"
#include "support/cli.h"
#include "support/delay_line.h"
#include "support/netns.h"
#include "support/text_files.h"

using namespace testsupport;

namespace {

constexpr char kListeners[] = R"(import socket, sys, threading, time
def serve(s, mode):
    while True:
        c, _ = s.accept()
        if mode == 'banner':
            c.send(b'220 probes.test ready\r\n')
        c.recv(16)
        c.close()
held = []
for listener in sys.argv[1:]:
    mode, port = listener.split(':')
    s = socket.socket()
    held.append(s)
    s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    s.bind(('10.62.3.2', int(port)))
    s.listen(16)
    if mode != 'silent':
        threading.Thread(target=serve, args=(s, mode), daemon=True).start()
print('ready', flush=True)
time.sleep(3600)
)";

struct CNetwork {
    CNetns h0{"ph0"}, r1{"pr1"}, r2{"pr2"}, t{"pt"};
    platform::CTempFolder folder{"tarnwick-probes-"};
    std::unique_ptr<CBackground> listeners;
    std::unique_ptr<CDelayLine> near, far;
    bool ok = false;

    CNetwork() {
        const std::string live = "10.62.9.5, 10.62.9.6, 10.62.9.12, 10.62.9.17";
        ok = h0.Ok() && r1.Ok() && r2.Ok() && t.Ok() &&
             h0.Link("10.62.1.1/24", r1, "10.62.1.2/24") &&
             r1.Link("10.62.2.1/24", r2, "10.62.2.2/24") &&
             r2.Link("10.62.3.1/24", t, "10.62.3.2/24") &&
             h0.Exec("ip route add default via 10.62.1.2") &&
             r1.Exec("ip route add default via 10.62.2.2") &&
             r1.Exec("ip route add blackhole 10.62.7.0/24") &&
             r2.Exec("ip route add 10.62.1.0/24 via 10.62.2.1") &&
             r2.Exec("ip route add 10.62.9.0/24 via 10.62.3.2") &&
             t.Exec("ip route add default via 10.62.3.1") &&
             h0.WriteEtcFile("hosts",
                             "127.0.0.1 localhost\n10.62.2.2 r2.probes.test\n"
                             "10.62.3.2 t.probes.test\n10.62.9.5 alpha.probes.test\n"
                             "10.62.9.12 gamma.probes.test\n") &&
             h0.WriteEtcFile("nsswitch.conf", "passwd: files\ngroup: files\nhosts: files\n") &&
             h0.WriteEtcFile("services", "smtp 25/tcp\nsilent-svc 4000/tcp\n") &&
             r1.Exec("nft add table ip p && nft add chain ip p out "
                     "'{ type filter hook output priority 0; }' && "
                     "nft add rule ip p out icmp type time-exceeded drop") &&
             r2.Exec("nft add table ip p && nft add chain ip p through "
                     "'{ type filter hook forward priority 0; }' && "
                     "nft add rule ip p through ip daddr '{ " + live + " }' accept && "
                     "nft add rule ip p through ip daddr 10.62.9.14 drop && "
                     "nft add rule ip p through ip daddr 10.62.9.0/24 "
                     "reject with icmp type host-unreachable") &&
             t.Exec("nft add table ip p && nft add chain ip p in "
                    "'{ type filter hook input priority 0; }' && "
                    "nft add rule ip p in tcp dport '{ 4100, 4101 }' drop");
        for (const char* address : {"10.62.9.5", "10.62.9.6", "10.62.9.12", "10.62.9.17"}) {
            ok = ok && t.Exec(std::string("ip addr add ") + address + "/32 dev lo");
        }
        for (CNetns* router : {&r1, &r2}) {
            ok = ok && router->Sysctl("net.ipv4.ip_forward", "1") &&
                 router->Sysctl("net.ipv4.icmp_ratemask", "0");
        }
        const std::string dir = folder.Path();
        WriteFile(dir + "/listeners.py", kListeners);
        if (!ok) return;
        near = std::make_unique<CDelayLine>(
            r1, std::vector<CLinkShape>{{"10.62.9.0/24", 30, 50}}, dir);
        far = std::make_unique<CDelayLine>(
            r2,
            std::vector<CLinkShape>{
                {"10.62.9.6/32", 300}, {"10.62.9.12/32", 1500, 50}, {"10.62.3.2/32", 2, 50}},
            dir);
        ok = near->Ok() && far->Ok();
        if (!ok) return;
        listeners = std::make_unique<CBackground>(
            std::vector<std::string>{"/usr/bin/python3", dir + "/listeners.py", "banner:25",
                                     "silent:4000", "close:4001", "silent:4003"},
            t.Options(), dir + "/listeners.log");
        ok = WaitFor([&] { return ReadFile(dir + "/listeners.log").find("ready") == 0; });
    }
};

// What one run leaves: its rows, log, report and hosts file, with what may differ between
// two runs of the same network (dates, round-trip times) blotted out.
struct CRunFiles {
    int status = -1;
    std::string rows, log, report, hosts, trace;
};

std::string Blot(std::string text) {
    static const std::regex kDated("(Scan Ports|Ping Range|TraceRoute) - [^\r\n]*");
    static const std::regex kGenerated("# Generated on [^\n]*");
    static const std::regex kTimeCell("\t(Echo Reply|TTL Exceeded)\t(\\d+)\t\\d+");
    static const std::regex kLogTime("ttl=(\\d+), \\d+ ms");
    static const std::regex kTimes("times \\(min/avg/max\\) \\d+/\\d+/\\d+");
    text = std::regex_replace(text, kDated, "$1 - DATE");
    text = std::regex_replace(text, kGenerated, "# Generated on DATE");
    text = std::regex_replace(text, kTimeCell, "\t$1\t$2\tT");
    text = std::regex_replace(text, kLogTime, "ttl=$1, T ms");
    return std::regex_replace(text, kTimes, "times T");
}

class CProbeRun {
public:
    // A run with the given lines in the settings file, the program trace on and a hosts file
    // asked for.
    explicit CProbeRun(const std::string& settings = "") {
        std::filesystem::create_directories(folders.Config());
        std::filesystem::create_directories(folders.Data());
        WriteFile(folders.Config() + "/Tarnwick.conf",
                  "[Diagnostic]\nProgram Trace=dword:1\n[NetScanner]\nGenerate Hosts File=dword:1\n"
                  "Hosts File=sz:" +
                      HostsPath() + "\n" + settings);
    }
    CRunFiles Run(const std::string& parameters, const CNetns& ns, const std::string& logName) {
        CRunOptions options = ns.Options();
        options.timeout = std::chrono::seconds(60);
        const CRunResult run = RunCli(
            folders, {"--report", folders.Data() + "/report.txt", parameters}, options);
        // The hosts file names itself, in the run's own folder.
        std::string hosts = ReadFile(HostsPath());
        if (const std::size_t at = hosts.find(folders.Data()); at != std::string::npos) {
            hosts.replace(at, folders.Data().size(), "DATA");
        }
        return {run.status,
                Blot(run.out),
                Blot(folders.ReadDataFile(logName)),
                Blot(ReadFile(folders.Data() + "/report.txt")),
                Blot(hosts),
                folders.ReadDataFile("Tarnwick.trace")};
    }
    void Start(const std::string& parameters, const CNetns& ns) {
        background = std::make_unique<CBackground>(
            std::vector<std::string>{TARNWICK_CLI, "--config-dir", folders.Config(), "--data-dir",
                                     folders.Data(), parameters},
            ns.Options(), OutputPath());
    }
    // Stops the background run as Ctrl+C does; false when it does not end within a second.
    bool Stop() {
        if (::kill(background->Pid(), SIGINT) != 0) return false;
        return WaitFor([&] { return !background->Running(); }, std::chrono::seconds(1));
    }
    std::string HostsPath() const { return folders.Data() + "/probes.hosts"; }
    std::string OutputPath() const { return folders.Data() + "/stopped.out"; }
    std::string Output() const { return ReadFile(OutputPath()); }

    CCliFolders folders;
    std::unique_ptr<CBackground> background;
};

int CountOf(const std::string& text, const std::string& what) {
    int count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++count;
    }
    return count;
}

class ProbesAtOnce : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (IsRoot()) s_net = std::make_unique<CNetwork>();
    }
    static void TearDownTestSuite() { s_net.reset(); }
    void SetUp() override {
        if (!IsRoot()) GTEST_SKIP() << "namespaces need root";
        ASSERT_TRUE(s_net && s_net->ok) << "the test network could not be made";
    }

    static std::unique_ptr<CNetwork> s_net;
};

std::unique_ptr<CNetwork> ProbesAtOnce::s_net;

TEST_F(ProbesAtOnce, GiveTheRowsLogReportAndHostsFileOfOneAtATime) {
    const struct {
        const char* parameters;
        const char* log;
        const char* finished;
        std::vector<std::string> rows;  // of the one-at-a-time run, blotted
    } cases[] = {
        {"NetScanner://10.62.3.2?Port Range=1 - 4200?Type Of Scan=Scan Ports",
         "NetScanner.log",
         "CTarnwickDlg::CNetScannerPort::OnFinished()",
         {"#\tAddress\tHost Name\tPort\tProtocol\tService\tResponse Message",
          "1\t10.62.3.2\tt.probes.test\t25\ttcp\tsmtp\t220 probes.test ready<CR><LF>",
          "2\t10.62.3.2\tt.probes.test\t4000\ttcp\tsilent-svc\tTimeout",
          "3\t10.62.3.2\tt.probes.test\t4001\t\t\t", "4\t10.62.3.2\tt.probes.test\t4003\t\t\tTimeout"}},
        {"NetScanner://10.62.9.0 - 10.62.9.20?Type Of Scan=Ping Addresses",
         "NetScanner.log",
         "CTarnwickDlg::CNetScannerPing::OnFinished()",
         {"#\tAddress\tHost Name\tMsg Type\tTTL\tTime",
          "1\t10.62.9.5\talpha.probes.test\tEcho Reply\t62\tT",
          "2\t10.62.9.6\tUnavailable\tEcho Reply\t62\tT",
          "3\t10.62.9.12\tgamma.probes.test\tEcho Reply\t62\tT",
          "4\t10.62.9.17\tUnavailable\tEcho Reply\t62\tT"}},
        {"TraceRoute://10.62.3.2?Timeout=2?End With Hop=10",
         "TraceRoute.log",
         "CTarnwickDlg::CTraceRoute::OnFinished()",
         {"#\tAddress\tHost Name\tMsg Type\tTTL\tTime", "1\t\tNo response\t\t\t",
          "2\t10.62.2.2\tr2.probes.test\tTTL Exceeded\t63\tT",
          "3\t10.62.3.2\tt.probes.test\tEcho Reply\t62\tT", "Out 3, in 2, loss 33%, times T"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parameters);
        // The two runs go side by side: one at a time takes its time-outs one after another.
        CProbeRun one, many;
        auto oneRun = std::async(std::launch::async, [&] {
            return one.Run(std::string(c.parameters) + "?Probes At Once=1", s_net->h0, c.log);
        });
        const CRunFiles manyFiles =
            many.Run(std::string(c.parameters) + "?Probes At Once=256", s_net->h0, c.log);
        const CRunFiles oneFiles = oneRun.get();
        ASSERT_EQ(oneFiles.status, 0) << oneFiles.rows;
        EXPECT_EQ(Lines(oneFiles.rows), c.rows);
        EXPECT_EQ(manyFiles.status, 0);
        EXPECT_EQ(manyFiles.rows, oneFiles.rows);
        EXPECT_EQ(manyFiles.log, oneFiles.log);
        EXPECT_EQ(manyFiles.report, oneFiles.report);
        EXPECT_EQ(manyFiles.hosts, oneFiles.hosts);
        EXPECT_EQ(CountOf(manyFiles.trace, c.finished), 1);
    }
}

TEST_F(ProbesAtOnce, StopEndsEveryProbeInFlight) {
    // The rate limit keeps each scan going for some seconds (and, as the probes go out in a
    // shuffled order, a row may come only late); the trace hears nothing at all, so each of
    // its hops waits its whole time-out, twice.
    const struct {
        const char* parameters;
        const char* log;
        const char* finished;
        const char* statistics;
    } cases[] = {
        {"NetScanner://10.62.3.2?Port Range=1 - 4200?Type Of Scan=Scan Ports", "NetScanner.log",
         "CTarnwickDlg::CNetScannerPort::OnFinished()", ""},
        {"NetScanner://10.62.9.0 - 10.62.9.255?Type Of Scan=Ping Addresses", "NetScanner.log",
         "CTarnwickDlg::CNetScannerPing::OnFinished()", "\r\nStatistics: Out "},
        {"TraceRoute://10.62.7.1?Timeout=5?End With Hop=30", "TraceRoute.log",
         "CTarnwickDlg::CTraceRoute::OnFinished()", "\r\nStatistics: Out 0, in 0, loss 0%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parameters);
        CProbeRun run("Probes Per Second=dword:40\n");
        run.Start(c.parameters, s_net->h0);
        ASSERT_TRUE(WaitFor([&] {
            return run.folders.ReadDataFile(c.log).find("\r\n\r\n") != std::string::npos;
        }));
        std::this_thread::sleep_for(std::chrono::seconds(1));
        ASSERT_TRUE(run.Stop());
        const std::string log = run.folders.ReadDataFile(c.log);
        EXPECT_NE(log.find(c.statistics), std::string::npos) << log;
        // Every row shown was logged, in order, and nothing came after the stop.
        const std::vector<std::string> rows = Lines(run.Output());
        for (std::size_t row = 1; row < rows.size(); ++row) {
            EXPECT_TRUE(rows[row].starts_with(std::to_string(row) + "\t")) << rows[row];
            EXPECT_NE(log.find("#" + std::to_string(row) + " "), std::string::npos) << log;
        }
        EXPECT_EQ(log.find("#" + std::to_string(rows.size()) + " "), std::string::npos) << log;
        EXPECT_EQ(CountOf(run.folders.ReadDataFile("Tarnwick.trace"), c.finished), 1);
    }
}

}  // namespace
