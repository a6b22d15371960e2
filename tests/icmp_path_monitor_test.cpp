// Keep Tracing and Keep Pinging as a user runs them from tarnwick-cli, on a path whose links
// are slow and lossy: a host h behind three routers to a target t, each router holding what it
// forwards toward t for 10 ms on a delay line (support/delay_line.h), r2's line losing 5% of
// it. A probe that ends at router k has passed the lines of the routers before it, so hop k
// answers after 10 x (k - 1) ms and hops 3 and 4 lose 5%. mtr (Debian's mtr-tiny) watches the
// same path in the same minute, side by side.
//
//   h 10.66.1.1 - 10.66.1.2 r1 10.66.2.1 - 10.66.2.2 r2 10.66.3.1 - 10.66.3.2 r3
//   r3 10.66.4.1 - 10.66.4.2 t          (and fd00:66:N::/64 beside each, not delayed)
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/test_support.h"
#include "support/cli.h"
#include "support/delay_line.h"
#include "support/echo_runs.h"
#include "support/netns.h"
#include "support/text_files.h"

using namespace testsupport;
using nlohmann::json;

namespace {

constexpr char kHosts[] =
    "127.0.0.1 localhost\n10.66.1.2 r1.test\n10.66.2.2 r2.test\n10.66.3.2 r3.test\n"
    "10.66.4.2 t.test\nfd00:66:4::2 t6.test\n";
constexpr char kNsswitch[] = "passwd: files\ngroup: files\nhosts: files\n";
constexpr double kHopDelayMs = 10;
constexpr double kLossPercent = 5;

struct CPath {
    CNetns h{"pmh"}, r1{"pmr1"}, r2{"pmr2"}, r3{"pmr3"}, t{"pmt"};
    platform::CTempFolder logs{"tarnwick-path-monitor-"};
    std::unique_ptr<CDelayLine> lines[3];
    bool ok = false;

    CPath() {
        ok = h.Ok() && r1.Ok() && r2.Ok() && r3.Ok() && t.Ok() &&
             h.Link("10.66.1.1/24,fd00:66:1::1/64", r1, "10.66.1.2/24,fd00:66:1::2/64") &&
             r1.Link("10.66.2.1/24,fd00:66:2::1/64", r2, "10.66.2.2/24,fd00:66:2::2/64") &&
             r2.Link("10.66.3.1/24,fd00:66:3::1/64", r3, "10.66.3.2/24,fd00:66:3::2/64") &&
             r3.Link("10.66.4.1/24,fd00:66:4::1/64", t, "10.66.4.2/24,fd00:66:4::2/64") &&
             h.Exec("ip route add default via 10.66.1.2") &&
             h.Exec("ip -6 route add default via fd00:66:1::2") &&
             r1.Exec("ip route add default via 10.66.2.2") &&
             r1.Exec("ip -6 route add default via fd00:66:2::2") &&
             r2.Exec("ip route add 10.66.1.0/24 via 10.66.2.1") &&
             r2.Exec("ip -6 route add fd00:66:1::/64 via fd00:66:2::1") &&
             r2.Exec("ip route add default via 10.66.3.2") &&
             r2.Exec("ip -6 route add default via fd00:66:3::2") &&
             r3.Exec("ip route add default via 10.66.3.1") &&
             r3.Exec("ip -6 route add default via fd00:66:3::1") &&
             t.Exec("ip route add default via 10.66.4.1") &&
             t.Exec("ip -6 route add default via fd00:66:4::1") &&
             h.Sysctl("net.ipv4.ping_group_range", "0 2147483647") &&
             h.WriteEtcFile("hosts", kHosts) && h.WriteEtcFile("nsswitch.conf", kNsswitch);
        for (CNetns* router : {&r1, &r2, &r3}) {
            ok = ok && router->Sysctl("net.ipv4.ip_forward", "1") &&
                 router->Sysctl("net.ipv4.icmp_ratemask", "0") &&
                 router->Sysctl("net.ipv6.conf.all.forwarding", "1") &&
                 router->Sysctl("net.ipv6.icmp.ratelimit", "0");
        }
        CNetns* routers[] = {&r1, &r2, &r3};
        for (int i = 0; ok && i < 3; ++i) {
            const double loss = i == 1 ? kLossPercent : 0;
            lines[i] = std::make_unique<CDelayLine>(
                *routers[i], std::vector<CLinkShape>{{"10.66.4.0/24", kHopDelayMs, 0, loss}},
                logs.Path(), 7 + i);
            ok = lines[i]->Ok();
        }
    }
};

// A hop of a table: tarnwick's (--format json) or mtr's (-r --json).
struct CHopFigures {
    int hop = 0;
    std::string address;
    double lossPercent = -1;
    double sent = 0;
    double avgMs = -1;
};

std::vector<CHopFigures> TarnwickHops(const std::string& out) {
    std::vector<CHopFigures> hops;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        const json document = json::parse(line, nullptr, false);
        if (document.is_discarded() || document.value("type", "") != "table") continue;
        for (const json& hop : document["hops"]) {
            CHopFigures figures{hop["hop"].get<int>(), "", hop["loss %"].get<double>(),
                                hop["sent"].get<double>(),
                                hop["avg"].is_null() ? -1 : hop["avg"].get<double>()};
            if (!hop["addresses"].empty()) figures.address = hop["addresses"][0]["address"];
            hops.push_back(figures);
        }
    }
    return hops;
}

std::vector<CHopFigures> MtrHops(const std::string& out) {
    std::vector<CHopFigures> hops;
    const json document = json::parse(out, nullptr, false);
    if (document.is_discarded()) return hops;
    for (const json& hub : document["report"]["hubs"]) {
        hops.push_back({hub["count"].get<int>(), hub["host"].get<std::string>(),
                        hub["Loss%"].get<double>(), hub["Snt"].get<double>(),
                        hub["Avg"].get<double>()});
    }
    return hops;
}

// The 99% bound of the loss measured in n probes when each is lost at p percent.
bool WithinBinomialBound(double measuredPercent, double p, double n) {
    const double sigma = 100 * std::sqrt(p / 100 * (1 - p / 100) / n);
    return std::fabs(measuredPercent - p) <= 2.576 * sigma;
}

class IcmpPathMonitorTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (IsRoot()) s_path = std::make_unique<CPath>();
    }
    static void TearDownTestSuite() { s_path.reset(); }
    void SetUp() override {
        if (!IsRoot()) GTEST_SKIP() << "namespaces need root";
        ASSERT_TRUE(s_path && s_path->ok) << "the test network could not be made";
    }
    static CRunResult Run(const CCliFolders& folders, const std::vector<std::string>& arguments,
                          bool asNobody = false) {
        CRunOptions options = s_path->h.Options();
        options.asNobody = asNobody;
        options.timeout = std::chrono::seconds(120);
        return RunCli(folders, arguments, options);
    }

    static std::unique_ptr<CPath> s_path;
};

std::unique_ptr<CPath> IcmpPathMonitorTest::s_path;

// 200 rounds 100 ms apart beside mtr's 200: each hop's average within 1 ms of its delay and of
// mtr's, hop 3's loss within the 99% bound, as root (raw socket) and then as nobody.
TEST_F(IcmpPathMonitorTest, KeptTraceMeetsTheLinksAndMtr) {
    const int rounds = 200;
    for (const CEchoUser& user : kEchoUsers) {
        SCOPED_TRACE(user.name);
        const std::string mtrOut = s_path->logs.Path() + "/mtr-" + user.name + ".json";
        CBackground mtr({"sh", "-c",
                         "exec mtr -r -n --json -c " + std::to_string(rounds) +
                             " -i 0.1 -m 10 10.66.4.2 >" + mtrOut + " 2>&1"},
                        s_path->h.Options(), s_path->logs.Path() + "/mtr.log");
        CCliFolders folders;
        const CRunResult run =
            Run(folders,
                {"--format", "json", "--log-files", "yes",
                 "TraceRoute://10.66.4.2?Keep Tracing?Rounds=" + std::to_string(rounds) +
                     "?Delay=100?Timeout=2?Start With Hop=1?End With Hop=10"},
                user.asNobody);
        ASSERT_TRUE(WaitFor([&] { return !mtr.Running(); }, std::chrono::seconds(90)));
        EXPECT_EQ(run.status, 0) << run.err;
        const CRunResult checked = CheckMachineOutput(run.out, {"document", "table"});
        EXPECT_EQ(checked.status, 0) << checked.out << checked.err;
        const std::vector<CHopFigures> ours = TarnwickHops(run.out);
        const std::vector<CHopFigures> peer = MtrHops(ReadFile(mtrOut));
        ASSERT_EQ(ours.size(), 4u) << run.out;
        ASSERT_EQ(peer.size(), 4u) << ReadFile(mtrOut);
        const char* addresses[] = {"10.66.1.2", "10.66.2.2", "10.66.3.2", "10.66.4.2"};
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE("hop " + std::to_string(i + 1));
            std::printf(
                "[ %s hop %d ] tarnwick avg %.2f ms loss %.1f%%, mtr avg %.2f ms loss %.1f%%\n",
                user.name, i + 1, ours[i].avgMs, ours[i].lossPercent, peer[i].avgMs,
                peer[i].lossPercent);
            EXPECT_EQ(ours[i].hop, i + 1);
            EXPECT_EQ(ours[i].address, addresses[i]);
            EXPECT_EQ(peer[i].address, addresses[i]);
            EXPECT_EQ(ours[i].sent, rounds);
            EXPECT_NEAR(ours[i].avgMs, kHopDelayMs * i, 1.0);
            EXPECT_NEAR(ours[i].avgMs, peer[i].avgMs, 1.0);
            const double loss = i >= 2 ? kLossPercent : 0;
            if (loss > 0) {
                EXPECT_TRUE(WithinBinomialBound(ours[i].lossPercent, loss, rounds))
                    << ours[i].lossPercent;
            } else {
                EXPECT_EQ(ours[i].lossPercent, 0);
            }
        }
        // The log: the parameters, a line a round with its time, the final table.
        const std::string log = folders.ReadDataFile("TraceRoute.log");
        EXPECT_NE(
            log.find("Address: 10.66.4.2\r\nKeep Tracing: Yes\r\nRounds: 200\r\nDelay: 100\r\n"),
            std::string::npos)
            << log.substr(0, 400);
        EXPECT_TRUE(std::regex_search(
            log, std::regex("\r\nRound 200 at \\d{4}-\\d\\d-\\d\\dT[\\d:.]+Z: 1 10\\.66\\.1\\.2 "
                            "[\\d.]+ ms, 2 10\\.66\\.2\\.2 [\\d.]+ ms, 3 (\\*|10\\.66\\.3\\.2 "
                            "[\\d.]+ ms), 4 (\\*|10\\.66\\.4\\.2 [\\d.]+ ms)\r\n")));
        EXPECT_NE(log.find("\r\nHop\tAddress\tHost Name\tLoss %\tSent\tLast\tAvg\tBest\tWorst\t"
                           "StDev\tJitter\r\n1\t10.66.1.2\t"),
                  std::string::npos);
        EXPECT_NE(log.find("\r\nRounds: 200\r\n"), std::string::npos);
    }
}

// The text table at the end, names from the hosts file, and the JSON lines of each round;
// a kept trace over IPv6 too (its links are not delayed).
TEST_F(IcmpPathMonitorTest, TextTableAndRoundLinesOverBothFamilies) {
    struct {
        const char* target;
        const char* format;
        std::vector<std::string> lines;
    } cases[] = {
        {"t.test",
         "text",
         {"Hop\tAddress\tHost Name\tLoss %\tSent\tLast\tAvg\tBest\tWorst\tStDev\tJitter",
          "1\t10\\.66\\.1\\.2\tr1\\.test\t0\\.0\t3(\t\\d+\\.\\d){6}",
          "2\t10\\.66\\.2\\.2\tr2\\.test\t0\\.0\t3(\t\\d+\\.\\d){6}",
          "3\t10\\.66\\.3\\.2\tr3\\.test\t\\d+\\.\\d\t3(\t\\d+\\.\\d){6}",
          "4\t10\\.66\\.4\\.2\tt\\.test\t\\d+\\.\\d\t3(\t\\d+\\.\\d){6}", "Rounds 3, hops 4"}},
        {"t6.test",
         "jsonl",
         {R"(\{"type":"round","schema":2,"function":"TraceRoute","round":1,"time":"[^"]+","probes":\[\{"hop":1,"address":"fd00:66:1::2","rtt":[\d.]+\},\{"hop":2,.*"hop":4,"address":"fd00:66:4::2","rtt":[\d.]+\}\]\})",
          R"(\{"type":"round",.*"round":2,.*)", R"(\{"type":"round",.*"round":3,.*)",
          R"(\{"type":"row","schema":2,"function":"TraceRoute","row":\{"Hop":"1","Address":"fd00:66:1::2".*)",
          R"(\{"type":"row".*"Hop":"2".*)", R"(\{"type":"row".*"Hop":"3".*)",
          R"(\{"type":"row".*"Hop":"4","Address":"fd00:66:4::2","Host Name":"t6\.test","Loss %":"0\.0","Sent":"3".*)",
          R"(\{"type":"table",.*"rounds":3,"hops":\[\{"hop":1,"loss %":0\.0,"sent":3,.*)"}},
    };
    for (const auto& c : cases) {
        for (const CEchoUser& user : kEchoUsers) {
            SCOPED_TRACE(std::string(c.target) + " " + user.name);
            CCliFolders folders;
            const CRunResult run =
                Run(folders,
                    {"--format", c.format,
                     std::string("TraceRoute://") + c.target +
                         "?Keep Tracing?Rounds=3?Delay=100?Timeout=2?End With Hop=8"},
                    user.asNobody);
            EXPECT_EQ(run.status, 0) << run.err;
            ExpectLines(run.out, c.lines);
            // Every line is a document of its kind, as its schema has it.
            for (const std::string& line : Lines(run.out)) {
                const std::size_t type = line.find("\"type\":\"");
                if (type == std::string::npos) continue;
                const std::string kind =
                    line.substr(type + 8, line.find('"', type + 8) - (type + 8));
                const CRunResult checked = CheckMachineOutput(line + "\n", {"document", kind});
                EXPECT_EQ(checked.status, 0) << checked.out << checked.err;
            }
        }
    }
}

// A kept trace's report carries its table; without the switch the next trace is the one run
// of before, with its own columns again.
TEST_F(IcmpPathMonitorTest, KeptTraceReportThenATraceWithoutTheSwitch) {
    CCliFolders folders;
    const std::string report = folders.Config() + "/report.txt";
    ASSERT_EQ(
        Run(folders, {"--report", report, "TraceRoute://10.66.4.2?Keep Tracing?Rounds=1?Delay=100"})
            .status,
        0);
    // The report of the kept trace: its parameters and the table.
    const std::string text = ReadFile(report);
    EXPECT_NE(text.find("Address: 10.66.4.2\r\nKeep Tracing: Yes\r\nRounds: 1\r\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\r\nHop\tAddress\tHost Name\tLoss %\tSent\tLast\tAvg\tBest\tWorst\tStDev\t"
                        "Jitter\r\n1\t10.66.1.2\t"),
              std::string::npos);
    const CRunResult run = Run(folders, {"TraceRoute://10.66.4.2?Timeout=2"});
    EXPECT_EQ(run.status, 0) << run.err;
    ExpectLines(run.out, {kEchoHeading, "1\t10\\.66\\.1\\.2\t.*\tTTL Exceeded\t64\t\\d+",
                          "2\t10\\.66\\.2\\.2\t.*\tTTL Exceeded\t63\t\\d+",
                          "3\t10\\.66\\.3\\.2\t.*\tTTL Exceeded\t62\t\\d+",
                          "4\t10\\.66\\.4\\.2\t.*\tEcho Reply\t61\t\\d+", "Out 4, in 4, loss .*"});
}

// Keep Pinging streams a row a request until Ctrl+C, then the statistics so far, and ends with
// status 0; the log carries the statistics; nobody's datagram socket the same.
TEST_F(IcmpPathMonitorTest, KeptPingEndsWithTheStatisticsAtCtrlC) {
    for (const CEchoUser& user : kEchoUsers) {
        SCOPED_TRACE(user.name);
        CCliFolders folders;
        CRunOptions options = s_path->h.Options();
        options.asNobody = user.asNobody;
        const std::string out = folders.Data() + "/out.txt";  // where nobody may write
        const std::string script =
            "mkdir -p " + folders.Data() + " && " + std::string(TARNWICK_CLI) + " --config-dir " +
            folders.Config() + " --data-dir " + folders.Data() +
            " --log-files yes 'Ping://10.66.4.2?Keep Pinging?Delay=100?Timeout=1' >" + out +
            " & pid=$!; sleep 2.5; kill -INT $pid; wait $pid; echo \"status $?\" >>" + out;
        RunCommand({"sh", "-c", script}, options);
        const std::vector<std::string> lines = Lines(folders.ReadDataFile("out.txt"));
        ASSERT_GE(lines.size(), 15u) << folders.ReadDataFile("out.txt");
        EXPECT_EQ(lines[0], kEchoHeading);
        EXPECT_TRUE(std::regex_match(
            lines[1],
            std::regex("1\t(10\\.66\\.4\\.2\tt\\.test\tEcho Reply\t61\t3\\d|\tNo response\t\t\t)")))
            << lines[1];
        EXPECT_TRUE(std::regex_match(
            lines[lines.size() - 2],
            std::regex(
                "Out (\\d+), in \\d+, loss \\d+%, times \\(min/avg/max\\) 3\\d\\.\\d/3\\d\\.\\d/"
                "\\d+\\.\\d, stddev \\d+\\.\\d, jitter \\d+\\.\\d, 95th percentile "
                "3\\d\\.\\d")))
            << lines[lines.size() - 2];
        EXPECT_EQ(lines.back(), "status 0");
        const std::string log = folders.ReadDataFile("Ping.log");
        EXPECT_NE(log.find("Keep Pinging: Yes\r\nDelay: 100\r\n"), std::string::npos) << log;
        EXPECT_NE(log.find("\r\nStatistics: Out "), std::string::npos);
    }
}

// A kept trace from tarnwick-cli in the namespace, with folders of its own.
CRunResult KeptTraceIn(const CNetns& h, const std::string& parameters) {
    CCliFolders folders;
    CRunOptions options = h.Options();
    options.timeout = std::chrono::seconds(30);
    return RunCli(folders, {parameters}, options);
}

// A load-balanced hop: r1 sends every other request from h to t through ra, the others
// through rb (an nftables counter marks them, the mark picks the route), so hop 2 answers from
// two addresses, each of which the table shows.
//
//   h 10.70.1.1 - 10.70.1.2 r1 10.70.2.1 - 10.70.2.2 ra 10.70.4.1 - 10.70.4.2 t
//                           r1 10.70.3.1 - 10.70.3.2 rb 10.70.5.1 - 10.70.5.2 t
TEST(IcmpPathMonitorBalanced, AHopOfTwoRoutersShowsBothAddresses) {
    if (!IsRoot()) GTEST_SKIP() << "namespaces need root";
    CNetns h("lbh"), r1("lbr1"), ra("lbra"), rb("lbrb"), t("lbt");
    bool ok =
        h.Ok() && r1.Ok() && ra.Ok() && rb.Ok() && t.Ok() &&
        h.Link("10.70.1.1/24", r1, "10.70.1.2/24") && r1.Link("10.70.2.1/24", ra, "10.70.2.2/24") &&
        r1.Link("10.70.3.1/24", rb, "10.70.3.2/24") && ra.Link("10.70.4.1/24", t, "10.70.4.2/24") &&
        rb.Link("10.70.5.1/24", t, "10.70.5.2/24") &&
        h.Exec("ip route add default via 10.70.1.2") &&
        r1.Exec("ip route add 10.70.4.0/24 via 10.70.2.2") &&
        r1.Exec("ip route add 10.70.4.0/24 via 10.70.3.2 table 101") &&
        r1.Exec("ip rule add fwmark 1 lookup 101") &&
        r1.Exec(
            "nft add table ip lb && nft add chain ip lb pre '{ type filter hook "
            "prerouting priority -150; }' && nft add rule ip lb pre ip saddr "
            "10.70.1.0/24 meta mark set numgen inc mod 2") &&
        ra.Exec("ip route add default via 10.70.2.1") &&
        rb.Exec("ip route add default via 10.70.3.1") &&
        rb.Exec("ip route add 10.70.4.2/32 via 10.70.5.2") &&
        t.Exec("ip route add default via 10.70.4.1") &&
        t.Sysctl("net.ipv4.conf.all.rp_filter", "0") &&
        h.WriteEtcFile("hosts", "127.0.0.1 localhost\n") &&
        h.WriteEtcFile("nsswitch.conf", kNsswitch);
    for (CNetns* router : {&r1, &ra, &rb}) {
        ok = ok && router->Sysctl("net.ipv4.ip_forward", "1") &&
             router->Sysctl("net.ipv4.icmp_ratemask", "0") &&
             router->Sysctl("net.ipv4.conf.all.rp_filter", "0");
    }
    ASSERT_TRUE(ok) << "the test network could not be made";
    const CRunResult run = KeptTraceIn(
        h, "TraceRoute://10.70.4.2?Keep Tracing?Rounds=10?Delay=100?Timeout=1?End With Hop=6");
    EXPECT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 6u) << run.out;
    EXPECT_TRUE(std::regex_match(lines[1], std::regex(R"(1\t10\.70\.1\.2\t.*\t0\.0\t10\t.*)")))
        << lines[1];
    // Hop 2: one router's address with the hop's figures, the other's on the row below.
    std::smatch first, second;
    ASSERT_TRUE(
        std::regex_match(lines[2], first, std::regex(R"(2\t(10\.70\.[23]\.2)\t.*\t0\.0\t10\t.*)")))
        << lines[2];
    ASSERT_TRUE(
        std::regex_match(lines[3], second, std::regex(R"(\t(10\.70\.[23]\.2)\t[^\t]*(\t){8})")))
        << lines[3];
    EXPECT_NE(first[1], second[1]);
    EXPECT_TRUE(std::regex_match(lines[4], std::regex(R"(3\t10\.70\.4\.2\t.*\t10\t.*)")))
        << lines[4];
    EXPECT_EQ(lines[5], "Rounds 10, hops 3");
}

// The target's first answer comes from further than it is (its first request through is lost,
// the next one, one hop further, answers): once it answers from its own hop the table ends there.
//
//   h 10.71.1.1 - 10.71.1.2 r 10.71.2.1 - 10.71.2.2 t (which drops the first request it gets)
TEST(IcmpPathMonitorNearer, TheTableEndsAtTheTargetsOwnHop) {
    if (!IsRoot()) GTEST_SKIP() << "namespaces need root";
    CNetns h("nrh"), r("nrr"), t("nrt");
    ASSERT_TRUE(h.Ok() && r.Ok() && t.Ok() && h.Link("10.71.1.1/24", r, "10.71.1.2/24") &&
                r.Link("10.71.2.1/24", t, "10.71.2.2/24") &&
                h.Exec("ip route add default via 10.71.1.2") &&
                t.Exec("ip route add default via 10.71.2.1") &&
                r.Sysctl("net.ipv4.ip_forward", "1") && r.Sysctl("net.ipv4.icmp_ratemask", "0") &&
                t.Exec("nft add table ip first && nft add chain ip first in '{ type filter hook "
                       "input priority 0; }' && nft add rule ip first in icmp type echo-request "
                       "numgen inc mod 1000000 == 0 drop") &&
                h.WriteEtcFile("hosts", "127.0.0.1 localhost\n") &&
                h.WriteEtcFile("nsswitch.conf", kNsswitch));
    const CRunResult run = KeptTraceIn(
        h, "TraceRoute://10.71.2.2?Keep Tracing?Rounds=3?Delay=100?Timeout=1?End With Hop=4");
    EXPECT_EQ(run.status, 0) << run.err;
    ExpectLines(run.out,
                {"Hop\tAddress\tHost Name\tLoss %\tSent\tLast\tAvg\tBest\tWorst\tStDev\tJitter",
                 "1\t10\\.71\\.1\\.2\t.*\t0\\.0\t3\t.*", "2\t10\\.71\\.2\\.2\t.*\t33\\.3\t3\t.*",
                 "Rounds 3, hops 2"});
}

}  // namespace
