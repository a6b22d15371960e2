// Ping and TraceRoute as a user runs them from tarnwick-cli, inside namespaces
// of the test's own: a host h0 behind three forwarding routers to a target,
// a silent host behind the last router, and a scripted responder beside h0.
// Each run goes once as root (raw ICMP socket) and once as nobody (the ICMP
// datagram socket that net.ipv4.ping_group_range allows in h0).
//
//   h0 10.61.1.1 - 10.61.1.2 r1 10.61.2.1 - 10.61.2.2 r2 10.61.3.1 - 10.61.3.2 r3
//   r3 10.61.4.1 - 10.61.4.2 target       r3 10.61.5.1 - 10.61.5.2 quiet
//   h0 10.61.6.1 - 10.61.6.2 fake (answers through tests/icmp_responder.py)
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>

#include "foundation/socket_error_text.h"
#include "platform/settings_store.h"
#include "support/cli.h"
#include "support/echo_runs.h"
#include "support/netns.h"

using namespace testsupport;

namespace {

constexpr char kHosts[] =
    "127.0.0.1 localhost\n10.61.1.2 r1.test\n10.61.2.2 r2.test\n10.61.3.2 r3.test\n"
    "10.61.4.2 target.test\n10.61.6.2 fake.test\n";
// Names come from the hosts file only: no look-up leaves the namespace.
constexpr char kNsswitch[] = "passwd: files\ngroup: files\nhosts: files\n";

// Sets the MTU of the namespace's interface toward a neighbour.
bool MtuTo(const CNetns& netns, const std::string& neighbour, int mtu) {
    return netns.Exec("ip link set dev \"$(ip -o route get " + neighbour +
                      " | sed 's/.* dev \\([^ ]*\\).*/\\1/')\" mtu " + std::to_string(mtu));
}

struct CChain {
    CNetns h0{"h0"}, r1{"r1"}, r2{"r2"}, r3{"r3"}, target{"t"}, quiet{"q"}, fake{"f"};
    bool ok = false;

    CChain() {
        ok = h0.Ok() && r1.Ok() && r2.Ok() && r3.Ok() && target.Ok() && quiet.Ok() && fake.Ok() &&
             h0.Link("10.61.1.1/24", r1, "10.61.1.2/24") &&
             r1.Link("10.61.2.1/24", r2, "10.61.2.2/24") &&
             r2.Link("10.61.3.1/24", r3, "10.61.3.2/24") &&
             r3.Link("10.61.4.1/24", target, "10.61.4.2/24") &&
             r3.Link("10.61.5.1/24", quiet, "10.61.5.2/24") &&
             h0.Link("10.61.6.1/24", fake, "10.61.6.2/24") &&
             h0.Exec("ip route add default via 10.61.1.2") &&
             r1.Exec("ip route add default via 10.61.2.2") &&
             r2.Exec("ip route add 10.61.1.0/24 via 10.61.2.1") &&
             r2.Exec("ip route add default via 10.61.3.2") &&
             r3.Exec("ip route add default via 10.61.3.1") &&
             target.Exec("ip route add default via 10.61.4.1") &&
             quiet.Exec("ip route add default via 10.61.5.1") &&
             fake.Exec("ip route add default via 10.61.6.1") &&
             quiet.Sysctl("net.ipv4.icmp_echo_ignore_all", "1") &&
             fake.Sysctl("net.ipv4.icmp_echo_ignore_all", "1") &&
             h0.Sysctl("net.ipv4.ping_group_range", "0 2147483647") &&
             // The link between r2 and r3 carries at most 1400 bytes: r2 answers a larger
             // request with don't fragment set by "Fragmentation needed".
             MtuTo(r2, "10.61.3.2", 1400) && MtuTo(r3, "10.61.3.1", 1400) &&
             h0.WriteEtcFile("hosts", kHosts) && h0.WriteEtcFile("nsswitch.conf", kNsswitch);
        for (CNetns* router : {&r1, &r2, &r3}) {
            ok = ok && router->Sysctl("net.ipv4.ip_forward", "1") &&
                 router->Sysctl("net.ipv4.icmp_ratemask", "0");
        }
    }
};

class IcmpPingTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (IsRoot()) s_chain = std::make_unique<CChain>();
    }
    static void TearDownTestSuite() { s_chain.reset(); }
    void SetUp() override {
        if (!IsRoot()) GTEST_SKIP() << "namespaces need root";
        ASSERT_TRUE(s_chain && s_chain->ok) << "the test network could not be made";
    }

    // A run in h0 with the given folders (each user needs folders of its own).
    static CRunResult Run(const CCliFolders& folders, const std::vector<std::string>& arguments,
                          bool asNobody = false) {
        CRunOptions options = s_chain->h0.Options();
        options.asNobody = asNobody;
        options.timeout = std::chrono::seconds(30);
        return RunCli(folders, arguments, options);
    }
    CRunResult Run(const std::vector<std::string>& arguments) { return Run(folders, arguments); }

    static std::unique_ptr<CChain> s_chain;
    CCliFolders folders;
};

std::unique_ptr<CChain> IcmpPingTest::s_chain;

TEST_F(IcmpPingTest, PingOfMeAnswersFromLoopbackAndLogsTheRun) {
    for (const CEchoUser& user : kEchoUsers) {
        SCOPED_TRACE(user.name);
        CCliFolders folders;
        CRunResult run = Run(folders, {"Ping://me?Packets=3?Delay=100?Timeout=1"}, user.asNobody);
        EXPECT_EQ(run.status, 0) << run.err;
        const std::string row = "\t127\\.0\\.0\\.1\tlocalhost\tEcho Reply\t64\t\\d+";
        ExpectLines(run.out, {kEchoHeading, "1" + row, "2" + row, "3" + row,
                              "Out 3, in 3, loss 0%, times \\(min/avg/max\\) \\d+/\\d+/\\d+"});
        const std::string line =
            " localhost \\(127\\.0\\.0\\.1\\): Echo Reply, ttl=64, \\d+ ms\r\n";
        const std::regex log(
            "Ping - [A-Z][a-z]+day, [A-Z][a-z]+ \\d\\d, \\d{4} \\d\\d:\\d\\d:\\d\\d\r\n"
            "Generated by Tarnwick Version 2\\.5 beta 3\r\n"
            "Tarnwick network tool kit for Linux\\.\r\n\r\n"
            "Address: me\r\nNumber of Packets: 3\r\nPacket size: 64\r\nTimeout: 1\r\n"
            "Delay: 100\r\nResolve Addresses: Yes\r\nDon't Fragment: No\r\n\r\n"
            "#1" +
            line + "#2" + line + "#3" + line +
            "\r\nStatistics: Out 3, in 3, loss 0%, times \\(min/avg/max\\) \\d+/\\d+/\\d+ ms\r\n");
        const std::string text = folders.ReadDataFile("Ping.log");
        EXPECT_TRUE(std::regex_match(text, log)) << text;
    }
}

// What a ping costs besides its requests: the answers' address is looked up once a run (the
// hosts file read once for three answers), and a run on the defaults asks the system about
// no file of settings at its end.
TEST_F(IcmpPingTest, APingLooksUpItsAnswersAddressOnceAndStatsNoEmptyPath) {
    std::filesystem::create_directories(folders.Data());
    const std::string trace = folders.Data() + "/ping.strace";
    const CRunResult run = RunCommand(
        {"strace", "-f", "-qq", "-e", "trace=openat,newfstatat,stat", "-o", trace, TARNWICK_CLI,
         "--defaults", "Ping://me?Packets=3?Delay=100?Timeout=1"},
        s_chain->h0.Options());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(CountOf(run.out, "\tlocalhost\tEcho Reply\t"), 3) << run.out;
    const std::string calls = ReadFile(trace);
    EXPECT_EQ(CountOf(calls, "\"/etc/hosts\""), 1) << calls;
    EXPECT_EQ(CountOf(calls, "(AT_FDCWD, \"\","), 0) << calls;
}

TEST_F(IcmpPingTest, NamesOfThisHostInAnyLetterCase) {
    for (const char* name : {"MySelf", "ME", "myself"}) {
        CRunResult run = Run({std::string("Ping://") + name + "?Packets=1?Timeout=1"});
        EXPECT_EQ(run.status, 0) << name << run.err;
        ExpectLines(run.out, {kEchoHeading, "1\t127\\.0\\.0\\.1\tlocalhost\tEcho Reply\t64\t\\d+",
                              "Out 1, in 1, loss 0%, .*"});
    }
    // Any other word is a host name, here one the hosts file does not know.
    CRunResult run = Run({"Ping://meself?Packets=1"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, Printed(FormatSocketError("WSAAsyncGetHostByName", 11001)));
}

TEST_F(IcmpPingTest, UnknownHostEndsWithTheLookUpFailure) {
    CRunResult run = Run({"--log-files", "yes", "Ping://nosuch.test?Packets=2"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    // Three lines, the last naming the likely cause.
    EXPECT_EQ(run.err,
              "Windows Socket Error:\nThe function 'WSAAsyncGetHostByName' returned error 11001 "
              "(Host not found)\nPossible cause: Host misspelled or not known by your DNS "
              "server.\n");
    const std::string log = folders.ReadDataFile("Ping.log");
    EXPECT_NE(log.find("Address: nosuch.test\r\n"), std::string::npos) << log;
    EXPECT_NE(
        log.find("\r\n\r\nStatistics: Out 0, in 0, loss 0%, times (min/avg/max) 0/0/0 ms\r\n"),
        std::string::npos)
        << log;
}

TEST_F(IcmpPingTest, TraceRouteListsEachRouterAndEndsAtTheTarget) {
    for (const CEchoUser& user : kEchoUsers) {
        SCOPED_TRACE(user.name);
        CCliFolders folders;
        CRunResult run =
            Run(folders, {"TraceRoute://target.test?Start With Hop=1?End With Hop=10?Timeout=1"},
                user.asNobody);
        EXPECT_EQ(run.status, 0) << run.err;
        ExpectLines(run.out, {kEchoHeading, "1\t10\\.61\\.1\\.2\tr1\\.test\tTTL Exceeded\t64\t\\d+",
                              "2\t10\\.61\\.2\\.2\tr2\\.test\tTTL Exceeded\t63\t\\d+",
                              "3\t10\\.61\\.3\\.2\tr3\\.test\tTTL Exceeded\t62\t\\d+",
                              "4\t10\\.61\\.4\\.2\ttarget\\.test\tEcho Reply\t61\t\\d+",
                              "Out 4, in 4, loss 0%, .*"});
        const std::string log = folders.ReadDataFile("TraceRoute.log");
        EXPECT_NE(log.find("Address: target.test\r\nNumber of Packets: 1\r\nPacket size: 64\r\n"
                           "Trace Hop 1 through 10\r\nTimeout: 1\r\nResolve Addresses: Yes\r\n"),
                  std::string::npos)
            << log;
        EXPECT_NE(log.find("#2 r2.test (10.61.2.2): TTL Exceeded, ttl=63, "), std::string::npos);
        EXPECT_NE(log.find("#4 target.test (10.61.4.2): Echo Reply, ttl=61, "), std::string::npos);
    }
}

TEST_F(IcmpPingTest, TraceRouteHopRanges) {
    struct Case {
        const char* parameters;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        // The last hop ends the trace before the target.
        {"TraceRoute://10.61.4.2?Start With Hop=2?End With Hop=3?Timeout=1",
         {kEchoHeading, "1\t10\\.61\\.2\\.2\tr2\\.test\tTTL Exceeded\t63\t\\d+",
          "2\t10\\.61\\.3\\.2\tr3\\.test\tTTL Exceeded\t62\t\\d+", "Out 2, in 2, .*"}},
        // A first hop above the last: one request with the first hop's time to live.
        {"TraceRoute://10.61.4.2?Start With Hop=3?End With Hop=2?Timeout=1",
         {kEchoHeading, "1\t10\\.61\\.3\\.2\tr3\\.test\tTTL Exceeded\t62\t\\d+", "Out 1, in 1, .*"}},
        // A first hop of 0 counts as 1; a bookmark's "Start From Hop" is read too.
        {"TraceRoute://10.61.4.2?Start With Hop=0?End With Hop=1?Timeout=1",
         {kEchoHeading, "1\t10\\.61\\.1\\.2\tr1\\.test\tTTL Exceeded\t64\t\\d+", "Out 1, in 1, .*"}},
        {"TraceRoute://10.61.4.2?Start From Hop=4?Timeout=1",
         {kEchoHeading, "1\t10\\.61\\.4\\.2\ttarget\\.test\tEcho Reply\t61\t\\d+", "Out 1, in 1, .*"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parameters);
        CRunResult run = Run({c.parameters});
        EXPECT_EQ(run.status, 0) << run.err;
        ExpectLines(run.out, c.lines);
    }
}

TEST_F(IcmpPingTest, SilentHostGivesNoResponseRows) {
    for (const CEchoUser& user : kEchoUsers) {
        SCOPED_TRACE(user.name);
        CCliFolders folders;
        CRunResult run = Run(folders,
                             {"--report", folders.Data() + "/report.txt",
                              "Ping://10.61.5.2?Packets=2?Timeout=1?Delay=100"},
                             user.asNobody);
        EXPECT_EQ(run.status, 0) << run.err;
        ExpectLines(run.out, {kEchoHeading, "1\t\tNo response\t\t\t", "2\t\tNo response\t\t\t",
                              "Out 2, in 0, loss 100%, times \\(min/avg/max\\) 0/0/0"});
        const std::string log = folders.ReadDataFile("Ping.log");
        EXPECT_NE(log.find("Address: 10.61.5.2 - 10.61.5.2\r\n"), std::string::npos) << log;
        EXPECT_NE(log.find("\r\n\r\n#1 No response\r\n#2 No response\r\n\r\nStatistics: Out 2, "
                           "in 0, loss 100%, times (min/avg/max) 0/0/0 ms\r\n"),
                  std::string::npos)
            << log;
        const std::string report = folders.ReadDataFile("report.txt");
        EXPECT_NE(report.find("#1 No response (): , ttl=,  ms\r\n#2 No response (): , ttl=,  ms"),
                  std::string::npos)
            << report;
    }
}

TEST_F(IcmpPingTest, NoIcmpSocketForNobodyWithoutPingGroups) {
    CNetns locked("lock");  // ping_group_range stays "1 0"
    ASSERT_TRUE(locked.Ok());
    CRunOptions options = locked.Options();
    options.asNobody = true;
    for (const char* parameters : {"Ping://me", "TraceRoute://me"}) {
        CRunResult run = RunCli(folders, {parameters}, options);
        EXPECT_EQ(run.status, 1) << parameters;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err,
                  "This release of Tarnwick requires Sockets 2! Since your computer does not have "
                  "the\nrequired Socket version installed, some of the features of Tarnwick will "
                  "be disabled!\nRefer to the Tarnwick help file for information on how to "
                  "upgrade your Socket stack.\nOn Linux: run Tarnwick with CAP_NET_RAW (or as "
                  "root), or allow your group the ICMP socket in net.ipv4.ping_group_range.\n");
    }
}

TEST_F(IcmpPingTest, DontFragmentRefusesWhatTheLinkCannotCarry) {
    for (const CEchoUser& user : kEchoUsers) {
        SCOPED_TRACE(user.name);
        CCliFolders folders;
        const std::string parameters = "Ping://10.61.4.2?Packets=1?Packet Size=2000?Timeout=1";
        CRunResult plain = Run(folders, {parameters}, user.asNobody);
        EXPECT_EQ(plain.status, 0) << plain.err;
        ExpectLines(plain.out, {kEchoHeading, "1\t10\\.61\\.4\\.2\ttarget\\.test\tEcho Reply\t61\t\\d+",
                                "Out 1, in 1, .*"});
        const std::string settings = folders.Config() + "/Tarnwick.conf";
        platform::CSettingsStore(settings).SetNumber("Ping", "Don't Fragment", 1);
        chmod(settings.c_str(), 0666);
        // More than this host's own link carries: each request is lost with its row.
        CRunResult refused = Run(folders, {parameters}, user.asNobody);
        EXPECT_EQ(refused.status, 0) << refused.err;
        EXPECT_EQ(refused.err, "");
        ExpectLines(refused.out, {kEchoHeading, "1\t\tMessage too long\t\t\t", "Out 1, in 0, .*"});
        const std::string log = folders.ReadDataFile("Ping.log");
        EXPECT_NE(log.find("Don't Fragment: Yes\r\n"), std::string::npos);
        EXPECT_NE(log.find("\r\n#1 Message too long\r\n"), std::string::npos) << log;
    }
}

// More than a router's link carries: the router's "Fragmentation needed" is the first row; the
// host then knows the path's size, so the next requests cannot be sent ("Message too long",
// 10040) and are counted as lost, as a peer ping counts them, while the run goes on.
TEST_F(IcmpPingTest, DontFragmentAfterFragmentationNeededCountsLostRequests) {
    for (const CEchoUser& user : kEchoUsers) {
        SCOPED_TRACE(user.name);
        ASSERT_TRUE(s_chain->h0.Sysctl("net.ipv4.route.flush", "1"));  // forget the path's size
        CCliFolders folders;
        const std::string settings = folders.Config() + "/Tarnwick.conf";
        platform::CSettingsStore(settings).SetNumber("Ping", "Don't Fragment", 1);
        chmod(folders.Config().c_str(), 0777);
        chmod(settings.c_str(), 0666);
        CRunResult run =
            Run(folders, {"Ping://10.61.4.2?Packets=3?Packet Size=1400?Timeout=2?Delay=100"},
                user.asNobody);
        EXPECT_EQ(run.status, 0) << run.err;
        ExpectLines(
            run.out,
            {kEchoHeading, "1\t10\\.61\\.2\\.2\t[^\t]*\tFragmentation needed and DF set\t\\d+\t\\d+",
             "2\t\tMessage too long\t\t\t", "3\t\tMessage too long\t\t\t",
             "Out 3, in 1, loss 66%, .*"});
    }
}

// Answers from tests/icmp_responder.py in the fake namespace.
class IcmpResponderTest : public IcmpPingTest {
protected:
    void StartResponder(const std::vector<std::string>& arguments) {
        std::vector<std::string> argv = {"/usr/bin/python3",
                                         TARNWICK_TESTS_DIR "/icmp_responder.py"};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        m_log = folders.Data() + "-responder.log";
        m_responder = std::make_unique<CBackground>(argv, s_chain->fake.Options(), m_log);
        ASSERT_TRUE(WaitFor([&] {
            std::ifstream log(m_log);
            std::string first;
            return std::getline(log, first) && first == "ready";
        })) << "the responder did not start";
    }
    void TearDown() override { m_responder.reset(); }

    std::string m_log;
    std::unique_ptr<CBackground> m_responder;
};

TEST_F(IcmpResponderTest, MessagesThatAnswerNothingAreIgnored) {
    StartResponder({"--garbage"});
    CRunResult run =
        Run({"--trace-files", "yes", "Ping://10.61.6.2?Packets=2?Timeout=1?Delay=100"});
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string row = "\t10\\.61\\.6\\.2\tfake\\.test\tEcho Reply\t64\t\\d+";
    ExpectLines(run.out, {kEchoHeading, "1" + row, "2" + row, "Out 2, in 2, loss 0%, .*"});
    // Each request met a reply of another process and two time-exceeded
    // messages whose quote does not hold, then its answer. (The replies too
    // short for an ICMP header never reach a socket: the kernel drops them.)
    const std::string trace = folders.ReadDataFile("Ping.trace");
    EXPECT_EQ(CountOf(trace, "ICMP Message out: 72 bytes\r\n"), 2) << trace;
    EXPECT_EQ(CountOf(trace, "ICMP Message in: 92 bytes\r\n"), 4) << trace;
    EXPECT_EQ(CountOf(trace, "ICMP Message in: 56 bytes\r\n"), 2);
    EXPECT_EQ(CountOf(trace, "ICMP Message in: 54 bytes\r\n"), 2);
}

TEST_F(IcmpResponderTest, LateAnswers) {
    struct Case {
        const char* what;
        const char* delays;  // of the responder's answers
        const char* parameters;
        std::vector<std::string> lines;
    };
    const std::string from = "\t10\\.61\\.6\\.2\tfake\\.test\tEcho Reply\t64\t";
    const Case cases[] = {
        {"during the pause after its time-out the answer still counts, with the same number",
         "1500",
         "Ping://10.61.6.2?Packets=2?Timeout=1?Delay=2000",
         {kEchoHeading, "1\t\tNo response\t\t\t", "1" + from + "1[4-9]\\d\\d", "2" + from + "\\d{1,3}",
          "Out 2, in 2, loss 0%, .*"}},
        // The first answer comes while the second request waits for its own.
        {"once the next request is out it counts no more",
         "1500,600",
         "Ping://10.61.6.2?Packets=2?Timeout=1?Delay=100",
         {kEchoHeading, "1\t\tNo response\t\t\t", "2" + from + "[56]\\d\\d",
          "Out 2, in 1, loss 50%, .*"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CCliFolders folders;
        StartResponder({"--delays", c.delays});
        CRunResult run = Run(folders, {"--trace-files", "yes", c.parameters});
        EXPECT_EQ(run.status, 0) << run.err;
        ExpectLines(run.out, c.lines);
        EXPECT_EQ(CountOf(folders.ReadDataFile("Ping.trace"), "ICMP Message in: "), 2);
        m_responder.reset();
    }
}

TEST_F(IcmpResponderTest, APauseLongerThanTheTimeOutNeverMakesANoResponseRow) {
    StartResponder({});
    CRunResult run = Run({"Ping://10.61.6.2?Packets=2?Timeout=1?Delay=1500"});
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string row = "\t10\\.61\\.6\\.2\tfake\\.test\tEcho Reply\t64\t\\d+";
    ExpectLines(run.out, {kEchoHeading, "1" + row, "2" + row, "Out 2, in 2, loss 0%, .*"});
}

}  // namespace
