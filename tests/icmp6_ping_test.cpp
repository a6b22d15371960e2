// Ping and TraceRoute over IPv6 as a user runs them from tarnwick-cli, inside
// namespaces of the test's own, beside the peer tools (ping -6, traceroute -6 -I)
// run in the same namespace as the same user: a host h0 behind three routers
// that forward IPv6 (without ICMPv6 rate limits) to a target. Each run goes once
// as root (raw ICMPv6 socket) and once as nobody (the ICMPv6 datagram socket that
// net.ipv4.ping_group_range allows in h0).
//
//   h0 fd00:61:1::1 - fd00:61:1::2 r1 fd00:61:2::1 - fd00:61:2::2 r2
//   r2 fd00:61:3::1 - fd00:61:3::2 r3 (this link carries at most 1400 bytes)
//   r3 fd00:61:4::1 - fd00:61:4::2 target
//
// r3 turns fd00:61:8::/64 away as unreachable and fd00:61:9::/64 as prohibited.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <regex>

#include "foundation/socket_error_text.h"
#include "platform/settings_store.h"
#include "support/cli.h"
#include "support/echo_runs.h"
#include "support/netns.h"
#include "support/text_files.h"

using namespace testsupport;

namespace {

constexpr char kHosts[] =
    "127.0.0.1 localhost\nfd00:61:1::2 r1.test\nfd00:61:2::2 r2.test\nfd00:61:3::2 r3.test\n"
    "fd00:61:4::2 target.test\n";
constexpr char kNsswitch[] = "passwd: files\ngroup: files\nhosts: files\n";

// The interface of the namespace that holds the address, in a shell command.
std::string DeviceWith(const std::string& address) {
    return "\"$(ip -o addr show to " + address + " | awk '{print $2}')\"";
}

struct CChain {
    CNetns h0{"h6"}, r1{"r61"}, r2{"r62"}, r3{"r63"}, target{"t6"};
    bool ok = false;

    CChain() {
        ok = h0.Ok() && r1.Ok() && r2.Ok() && r3.Ok() && target.Ok();
        // The links' own link-local addresses, used by neighbour discovery, are usable at
        // once rather than after a second of duplicate address detection.
        for (CNetns* netns : {&h0, &r1, &r2, &r3, &target}) {
            ok = ok && netns->Sysctl("net.ipv6.conf.default.accept_dad", "0") &&
                 netns->Sysctl("net.ipv6.conf.all.accept_dad", "0");
        }
        ok = ok && h0.Link("fd00:61:1::1/64", r1, "fd00:61:1::2/64") &&
             r1.Link("fd00:61:2::1/64", r2, "fd00:61:2::2/64") &&
             r2.Link("fd00:61:3::1/64", r3, "fd00:61:3::2/64") &&
             r3.Link("fd00:61:4::1/64", target, "fd00:61:4::2/64") &&
             h0.Exec("ip -6 route add default via fd00:61:1::2") &&
             r1.Exec("ip -6 route add default via fd00:61:2::2") &&
             r2.Exec("ip -6 route add fd00:61:1::/64 via fd00:61:2::1") &&
             r2.Exec("ip -6 route add default via fd00:61:3::2") &&
             r3.Exec("ip -6 route add default via fd00:61:3::1") &&
             r3.Exec("ip -6 route add unreachable fd00:61:8::/64") &&
             r3.Exec("ip -6 route add prohibit fd00:61:9::/64") &&
             target.Exec("ip -6 route add default via fd00:61:4::1") &&
             r2.Exec("ip link set dev " + DeviceWith("fd00:61:3::1") + " mtu 1400") &&
             r3.Exec("ip link set dev " + DeviceWith("fd00:61:3::2") + " mtu 1400") &&
             // A link-local address of r1 toward h0, for a ping with a zone.
             r1.Exec("ip addr add fe80::61:2/64 dev " + DeviceWith("fd00:61:1::2") + " nodad") &&
             h0.Sysctl("net.ipv4.ping_group_range", "0 2147483647") &&
             h0.WriteEtcFile("hosts", kHosts) && h0.WriteEtcFile("nsswitch.conf", kNsswitch);
        for (CNetns* router : {&r1, &r2, &r3, &target}) {
            ok = ok && router->Sysctl("net.ipv6.conf.all.forwarding", "1") &&
                 router->Sysctl("net.ipv6.icmp.ratelimit", "0");
        }
    }
};

// A row of the CLI's list: #, Address, Host Name, Msg Type, TTL, Time.
std::vector<std::string> Cells(const std::string& line) {
    std::vector<std::string> cells;
    std::size_t start = 0;
    for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1) {
        cells.push_back(line.substr(start, tab - start));
    }
    cells.push_back(line.substr(start));
    return cells;
}

// The answering address and TTL of each row (the lines between heading and statistics).
std::vector<std::pair<std::string, std::string>> Answers(const std::string& text) {
    std::vector<std::pair<std::string, std::string>> answers;
    const std::vector<std::string> lines = Lines(text);
    for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
        const std::vector<std::string> cells = Cells(lines[i]);
        if (cells.size() == 6) answers.emplace_back(cells[1], cells[4]);
    }
    return answers;
}

// What ping -6 printed: the sender and TTL of each answer ("" for errors, which have none).
std::vector<std::pair<std::string, std::string>> PeerPingAnswers(const std::string& text) {
    std::vector<std::pair<std::string, std::string>> answers;
    const std::regex line(
        "(?:\\d+ bytes from|From) ([0-9a-f:]*[0-9a-f]):? icmp_seq=\\d+(?: ttl=(\\d+))?.*");
    for (const std::string& each : Lines(text)) {
        std::smatch match;
        if (std::regex_match(each, match, line)) answers.emplace_back(match[1], match[2]);
    }
    return answers;
}

// The address of each hop traceroute printed.
std::vector<std::string> PeerTraceHops(const std::string& text) {
    std::vector<std::string> hops;
    const std::regex line(" ?\\d+  ([0-9a-f:]+|\\*) .*");
    for (const std::string& each : Lines(text)) {
        std::smatch match;
        if (std::regex_match(each, match, line)) hops.push_back(match[1]);
    }
    return hops;
}

class Icmp6PingTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (IsRoot()) s_chain = std::make_unique<CChain>();
    }
    static void TearDownTestSuite() { s_chain.reset(); }
    void SetUp() override {
        if (!IsRoot()) GTEST_SKIP() << "namespaces need root";
        ASSERT_TRUE(s_chain && s_chain->ok) << "the test network could not be made";
    }

    static CRunOptions InH0(bool asNobody) {
        CRunOptions options = s_chain->h0.Options();
        options.asNobody = asNobody;
        options.timeout = std::chrono::seconds(40);
        return options;
    }
    static CRunResult Run(const CCliFolders& folders, const std::vector<std::string>& arguments,
                          bool asNobody = false) {
        return RunCli(folders, arguments, InH0(asNobody));
    }
    // A peer tool's run in h0 as the same user.
    static CRunResult Peer(const std::string& command, bool asNobody) {
        return RunCommand({"/bin/sh", "-c", command}, InH0(asNobody));
    }
    // Sets a number of the settings file that each user may read.
    static void SetNumber(const CCliFolders& folders, const char* section, const char* name,
                          int value) {
        const std::string settings = folders.Config() + "/Tarnwick.conf";
        platform::CSettingsStore(settings).SetNumber(section, name, value);
        chmod(folders.Config().c_str(), 0777);
        chmod(settings.c_str(), 0666);
    }

    static std::unique_ptr<CChain> s_chain;
    CCliFolders folders;
};

std::unique_ptr<CChain> Icmp6PingTest::s_chain;

TEST_F(Icmp6PingTest, PingMatchesThePeerPingAndLogsTheRun) {
    for (const CEchoUser& user : kEchoUsers) {
        SCOPED_TRACE(user.name);
        CCliFolders folders;
        CRunResult run = Run(folders,
                             {"--log-files", "yes", "--trace-files", "yes",
                              "Ping://fd00:61:4::2?Packets=3?Delay=100?Timeout=2"},
                             user.asNobody);
        EXPECT_EQ(run.status, 0) << run.err;
        const std::string row = "\tfd00:61:4::2\ttarget\\.test\tEcho Reply\t61\t\\d+";
        ExpectLines(run.out, {kEchoHeading, "1" + row, "2" + row, "3" + row,
                             "Out 3, in 3, loss 0%, times \\(min/avg/max\\) \\d+/\\d+/\\d+"});
        const CRunResult peer = Peer("ping -6 -n -c 3 -i 0.2 -W 2 fd00:61:4::2", user.asNobody);
        EXPECT_EQ(peer.status, 0) << peer.out << peer.err;
        EXPECT_EQ(Answers(run.out), PeerPingAnswers(peer.out)) << peer.out;

        const std::string log = folders.ReadDataFile("Ping.log");
        EXPECT_NE(log.find("\r\n\r\nAddress: fd00:61:4::2\r\nNumber of Packets: 3\r\n"),
                  std::string::npos)
            << log;
        for (const char* number : {"#1", "#2", "#3"}) {
            EXPECT_NE(log.find(std::string("\r\n") + number +
                               " target.test (fd00:61:4::2): Echo Reply, ttl=61, "),
                      std::string::npos)
                << log;
        }
        EXPECT_NE(log.find("\r\n\r\nStatistics: Out 3, in 3, loss 0%, "), std::string::npos);
        // 8 + 64 bytes out; in, the made-up IPv6 header before the reply.
        const std::string trace = folders.ReadDataFile("Ping.trace");
        EXPECT_EQ(CountOf(trace, "ICMP Message out: 72 bytes\r\n"), 3) << trace;
        EXPECT_EQ(CountOf(trace, "ICMP Message in: 112 bytes\r\n"), 3) << trace;
    }
}

TEST_F(Icmp6PingTest, HostForms) {
    struct Case {
        const char* parameters;
        const char* row;
    };
    const Case cases[] = {
        {"Ping://[fd00:61:4::2]?Packets=1", "1\tfd00:61:4::2\ttarget\\.test\tEcho Reply\t61\t\\d+"},
        {"Ping://FD00:61:4:0::2?Packets=1", "1\tfd00:61:4::2\ttarget\\.test\tEcho Reply\t61\t\\d+"},
        // A name that resolves to an IPv6 address only.
        {"Ping://target.test?Packets=1", "1\tfd00:61:4::2\ttarget\\.test\tEcho Reply\t61\t\\d+"},
        // A link-local address with its zone: the answer shows the zone too.
        {"Ping://fe80::61:2%IF?Packets=1", "1\tfe80::61:2%IF\tUnavailable\tEcho Reply\t64\t\\d+"},
        {"TraceRoute://[fe80::61:2%IF]", "1\tfe80::61:2%IF\tUnavailable\tEcho Reply\t64\t\\d+"},
    };
    const CRunResult device =
        Peer("ip -o addr show to fd00:61:1::1 | awk '{printf \"%s\", $2}'", false);
    ASSERT_FALSE(device.out.empty());
    auto withDevice = [&](std::string text) {
        const std::size_t at = text.find("IF");
        if (at != std::string::npos) text.replace(at, 2, device.out);
        return text;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parameters);
        CRunResult run = Run(folders, {withDevice(c.parameters)});
        EXPECT_EQ(run.status, 0) << run.err;
        ExpectLines(run.out, {kEchoHeading, withDevice(c.row), "Out 1, in 1, .*"});
    }
}

// A range typed into Ping is no address: it is looked up as a name, which fails.
TEST_F(Icmp6PingTest, ARangeTypedIntoPingIsNoHost) {
    CRunResult run = Run(folders, {"Ping://fd00:61:4::2 - fd00:61:4::9?Packets=1"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, Printed(FormatSocketError("WSAAsyncGetHostByName", 11001)));
}

TEST_F(Icmp6PingTest, TraceRouteMatchesThePeerTrace) {
    const std::vector<std::string> rows = {
        kEchoHeading,
        "1\tfd00:61:1::2\tr1\\.test\tHop Limit Exceeded\t64\t\\d+",
        "2\tfd00:61:2::2\tr2\\.test\tHop Limit Exceeded\t63\t\\d+",
        "3\tfd00:61:3::2\tr3\\.test\tHop Limit Exceeded\t62\t\\d+",
        "4\tfd00:61:4::2\ttarget\\.test\tEcho Reply\t61\t\\d+",
        "Out 4, in 4, loss 0%, .*"};
    for (const CEchoUser& user : kEchoUsers) {
        for (const char* atOnce : {"1", "16"}) {
            SCOPED_TRACE(std::string(user.name) + ", probes at once " + atOnce);
            CCliFolders folders;
            CRunResult run = Run(folders,
                                 {"--log-files", "yes",
                                  std::string("TraceRoute://target.test?Start With Hop=1?End With "
                                              "Hop=10?Timeout=1?Probes At Once=") +
                                      atOnce},
                                 user.asNobody);
            EXPECT_EQ(run.status, 0) << run.err;
            ExpectLines(run.out, rows);
            const CRunResult peer =
                Peer("traceroute -6 -I -N 1 -n -q 1 -w 1 -m 10 fd00:61:4::2", user.asNobody);
            EXPECT_EQ(peer.status, 0) << peer.out << peer.err;
            std::vector<std::string> ours;
            for (const auto& [address, ttl] : Answers(run.out)) ours.push_back(address);
            EXPECT_EQ(ours, PeerTraceHops(peer.out)) << peer.out;
            const std::string log = folders.ReadDataFile("TraceRoute.log");
            EXPECT_NE(log.find("Address: target.test\r\nNumber of Packets: 1\r\nPacket size: "
                               "64\r\nTrace Hop 1 through 10\r\n"),
                      std::string::npos)
                << log;
            EXPECT_NE(log.find("\r\n#3 r3.test (fd00:61:3::2): Hop Limit Exceeded, ttl=62, "),
                      std::string::npos)
                << log;
        }
    }
}

TEST_F(Icmp6PingTest, UnreachableDestinationsMatchThePeerPing) {
    struct Case {
        const char* target;
        const char* row;
    };
    const Case cases[] = {
        {"fd00:61:8::1", "1\tfd00:61:3::2\tr3\\.test\tNo Route to Destination\t62\t\\d+"},
        {"fd00:61:9::1", "1\tfd00:61:3::2\tr3\\.test\tAdministratively Prohibited\t62\t\\d+"},
        // Nobody answers r3's neighbour solicitations for it.
        {"fd00:61:4::99", "1\tfd00:61:3::2\tr3\\.test\tAddress Unreachable\t62\t\\d+"},
    };
    for (const CEchoUser& user : kEchoUsers) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(user.name) + " " + c.target);
            CCliFolders folders;
            CRunResult run =
                Run(folders, {std::string("Ping://") + c.target + "?Packets=1?Timeout=6"},
                    user.asNobody);
            EXPECT_EQ(run.status, 0) << run.err;
            ExpectLines(run.out, {kEchoHeading, c.row, "Out 1, in 1, .*"});
            const CRunResult peer =
                Peer(std::string("ping -6 -n -c 1 -W 6 ") + c.target, user.asNobody);
            const auto answers = PeerPingAnswers(peer.out);
            ASSERT_EQ(answers.size(), 1u) << peer.out;
            EXPECT_EQ(answers[0].first, "fd00:61:3::2") << peer.out;
        }
    }
}

// More than the r2-r3 link carries, with Don't Fragment: r2's "Packet Too Big" with the
// link's MTU is the first row; the host then knows the path's size and does not fragment,
// so the next requests cannot be sent ("Message too long") and are counted as lost. More
// than this host's own link carries is refused at once.
TEST_F(Icmp6PingTest, DontFragmentAndPacketTooBig) {
    for (const CEchoUser& user : kEchoUsers) {
        SCOPED_TRACE(user.name);
        ASSERT_TRUE(s_chain->h0.Exec("ip -6 route flush cache"));  // forget the path's size
        CCliFolders folders;
        SetNumber(folders, "Ping", "Don't Fragment", 1);
        CRunResult run = Run(folders,
                             {"--log-files", "yes",
                              "Ping://fd00:61:4::2?Packets=3?Packet Size=1400?Timeout=2?Delay=100"},
                             user.asNobody);
        EXPECT_EQ(run.status, 0) << run.err;
        ExpectLines(run.out,
                   {kEchoHeading, "1\tfd00:61:2::2\tr2\\.test\tPacket Too Big \\(MTU=1400\\)\t63\t\\d+",
                    "2\t\tMessage too long\t\t\t", "3\t\tMessage too long\t\t\t",
                    "Out 3, in 1, loss 66%, .*"});
        EXPECT_NE(folders.ReadDataFile("Ping.log").find("Don't Fragment: Yes\r\n"),
                  std::string::npos);

        ASSERT_TRUE(s_chain->h0.Exec("ip -6 route flush cache"));
        const CRunResult peer =
            Peer("ping -6 -n -c 1 -W 2 -s 1400 -M do fd00:61:4::2", user.asNobody);
        EXPECT_NE(peer.out.find("From fd00:61:2::2 icmp_seq=1 Packet too big: mtu=1400"),
                  std::string::npos)
            << peer.out << peer.err;

        CRunResult local =
            Run(folders, {"Ping://fd00:61:4::2?Packets=1?Packet Size=2000"}, user.asNobody);
        EXPECT_EQ(local.status, 0) << local.err;
        ExpectLines(local.out, {kEchoHeading, "1\t\tMessage too long\t\t\t", "Out 1, in 0, .*"});
    }
}

}  // namespace
