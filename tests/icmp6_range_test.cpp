// NetScanner's "Ping Addresses" over IPv6 as a user runs it from tarnwick-cli, inside
// namespaces of the test's own, beside fping -6 run in the same namespace as the same user:
// a scanning host s0 next to a host lan that holds the live addresses on its loopback and
// routes the rest of their /64 (and /24) away. Every other address gets an ICMP "unreachable"
// at once (no row), except fd00:69:9::10 and ::11, which lan drops without a word. Each run
// goes as root (raw sockets) and as nobody (the datagram sockets that
// net.ipv4.ping_group_range allows in s0), one address after another and many at once.
//
//   s0 fd00:69:1::1, 10.69.1.1 - fd00:69:1::2, 10.69.1.2 lan
//   live: fd00:69:9::1, ::2, ::5, ::17, ::20 and 10.69.9.1, 10.69.9.7 (lan's loopback)
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <regex>
#include <set>
#include <sstream>

#include "support/cli.h"
#include "support/echo_runs.h"
#include "support/netns.h"
#include "support/text_files.h"

using namespace testsupport;

namespace {

constexpr char kHosts[] =
    "127.0.0.1 localhost\nfd00:69:9::1 gw6.lan\nfd00:69:9::5 alpha6.lan\n"
    "fd00:69:9::17 beta6.lan\n10.69.9.7 four.lan\n";
// With "hosts: files" a lookup ends at the hosts file, so an address without a name fails at once
// and no DNS server is asked.
constexpr char kNsswitch[] = "passwd: files\ngroup: files\nhosts: files\n";
// These strings are both put on lan's loopback and compared as text with what fping prints, so
// they have to stay in the short form. A new one also changes the expected rows and statistics
// below.
constexpr const char* kLive[] = {"fd00:69:9::1",  "fd00:69:9::2", "fd00:69:9::5",
                                 "fd00:69:9::17", "fd00:69:9::20"};
// The set-up is one chain of && steps: after the first failure the later commands are skipped and
// ok stays false, which SetUp turns into a failed test.
struct CNet {
    CNetns s0{"s6r"}, lan{"l6r"};
    bool ok = false;

    CNet() {
        ok = s0.Ok() && lan.Ok();
        // Has to come before Link and AddAddress: new interfaces take over the "default" value,
        // and with duplicate address detection on, a fresh IPv6 address is tentative and cannot be
        // used for a moment.
        for (CNetns* netns : {&s0, &lan}) {
            ok = ok && netns->Sysctl("net.ipv6.conf.default.accept_dad", "0") &&
                 netns->Sysctl("net.ipv6.conf.all.accept_dad", "0");
        }
        std::string live = "10.69.9.1/32,10.69.9.7/32";
        for (const char* address : kLive) live += std::string(",") + address + "/128";
        // The kernel looks up its own addresses before the other routes, so the live ones still
        // answer. Among the routes the longest prefix wins: the /127 takes ::10 and ::11 out of
        // the unreachable /64. The two ICMP limits are lifted because a burst of probes would
        // otherwise lose some of its "unreachable" answers and leave those addresses silent.
        ok = ok && s0.Link("fd00:69:1::1/64,10.69.1.1/24", lan, "fd00:69:1::2/64,10.69.1.2/24") &&
             s0.Exec("ip -6 route add fd00:69:9::/64 via fd00:69:1::2") &&
             s0.Exec("ip route add 10.69.9.0/24 via 10.69.1.2") && lan.AddAddress(live, "lo") &&
             // Everything else of the two nets is unreachable at once, but for two silent ones.
             lan.Exec("ip -6 route add unreachable fd00:69:9::/64") &&
             lan.Exec("ip -6 route add blackhole fd00:69:9::10/127") &&
             lan.Exec("ip route add unreachable 10.69.9.0/24") &&
             lan.Sysctl("net.ipv6.conf.all.forwarding", "1") &&
             lan.Sysctl("net.ipv4.ip_forward", "1") &&
             lan.Sysctl("net.ipv6.icmp.ratelimit", "0") &&
             lan.Sysctl("net.ipv4.icmp_ratemask", "0") &&
             s0.Sysctl("net.ipv4.ping_group_range", "0 2147483647") &&
             s0.WriteEtcFile("hosts", kHosts) && s0.WriteEtcFile("nsswitch.conf", kNsswitch);
    }
};

// Kept as text because they are pasted into the scan's parameters. 256 is more than the 32
// addresses of the range, so the limit never holds a probe back.
constexpr const char* kAtOnce[] = {"1", "256"};

// A line of the generated hosts file, "%-25s%s" as a pattern.
std::string HostsLine(const std::string& address, const std::string& name) {
    std::string padded = address;
    // The max keeps an address longer than 25 characters from being cut. "fd00:69:9::1" has 12
    // characters and gets 13 spaces.
    padded.resize(std::max<std::size_t>(padded.size(), 25), ' ');
    return std::regex_replace(padded + name, std::regex("[.]"), "\\.") + "\n";
}

// The generated hosts file: its five header lines, then the lines given.
void ExpectHostsFile(const std::string& path, const std::string& hostLines) {
    // "." does not match a line end, so the free text after "Generated on" stays within its line.
    // The whole file has to match, so one host line too many fails as well.
    const std::regex hosts("#\n# Hosts File \\(" + path +
                           "\\)\n# Generated on .*\n# By Tarnwick Version 2\\.5 beta 3\n#\n" +
                           hostLines);
    const std::string text = ReadFile(path);
    EXPECT_TRUE(std::regex_match(text, hosts)) << text;
}

// The address column of the rows (the lines after the heading).
std::set<std::string> RowAddresses(const std::string& out) {
    std::set<std::string> addresses;
    const std::vector<std::string> lines = Lines(out);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        std::istringstream cells(lines[i]);
        // The row "1\tfd00:69:9::1\tgw6.lan..." gives "1" and "fd00:69:9::1". A line without a tab
        // leaves the address empty, and the empty string in the set then makes the comparison with
        // fping fail.
        std::string number, address;
        std::getline(cells, number, '\t');
        std::getline(cells, address, '\t');
        addresses.insert(address);
    }
    return addresses;
}

// One network serves all tests of the suite. It is built only for root; SetUp skips the test for
// other users before it looks at s_net.
class Icmp6RangeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (IsRoot()) s_net = std::make_unique<CNet>();
    }
    static void TearDownTestSuite() { s_net.reset(); }
    void SetUp() override {
        if (!IsRoot()) GTEST_SKIP() << "namespaces need root";
        ASSERT_TRUE(s_net && s_net->ok) << "the test network could not be made";
    }

    // A scan in s0 as the user, with a hosts file of its own; the folders stay for the files.
    CRunResult Scan(const CCliFolders& folders, const std::string& parameters, bool asNobody) {
        std::filesystem::create_directories(folders.Config());
        const std::string settings = folders.Config() + "/Tarnwick.conf";
        WriteFile(settings, "[NetScanner]\nGenerate Hosts File=dword:1\nHosts File=sz:" +
                                HostsPath(folders) + "\n");
        // The test runs as root and so owns what it creates; nobody could not write there without
        // these modes. chmod is used because, unlike the mode at creation, it is not cut by the
        // umask.
        chmod(folders.Config().c_str(), 0777);
        chmod(settings.c_str(), 0666);
        CRunOptions options = InS0(asNobody);
        return RunCli(folders,
                      {"--log-files", "yes", "--report", folders.Data() + "/report.txt", parameters},
                      options);
    }
    // Shared by Scan and PeerLive, so that both tools run in the same namespace as the same user.
    // It dereferences s_net and may be called only once SetUp has passed.
    static CRunOptions InS0(bool asNobody) {
        CRunOptions options = s_net->s0.Options();
        options.asNobody = asNobody;
        options.timeout = std::chrono::seconds(60);
        return options;
    }
    static std::string HostsPath(const CCliFolders& folders) { return folders.Data() + "/scan.hosts"; }

    static std::unique_ptr<CNet> s_net;
};

std::unique_ptr<CNet> Icmp6RangeTest::s_net;

// The addresses fping -6 finds alive among the range's, run in s0 as the user.
std::set<std::string> PeerLive(const CRunOptions& options) {
    std::string command = "fping -6 -a -r 1 -t 1000";
    // Counts to 32 and prints in hex, so 16 becomes "10" and 32 becomes "20": the same first and
    // last address as the scanned range.
    for (int host = 1; host <= 0x20; ++host) {
        std::ostringstream address;
        address << "fd00:69:9::" << std::hex << host;
        command += " " + address.str();
    }
    // The exit status is left unchecked because fping reports failure when some hosts do not
    // answer, as is expected here.
    const CRunResult run = RunCommand({"/bin/sh", "-c", command + " 2>/dev/null"}, options);
    std::set<std::string> live;
    for (const std::string& line : Lines(run.out)) live.insert(line);
    return live;
}

TEST_F(Icmp6RangeTest, RangeListsTheLiveHostsAsFpingFindsThemAndWritesTheirNames) {
    for (const CEchoUser& user : kEchoUsers) {
        const std::set<std::string> peer = PeerLive(InS0(user.asNobody));
        // Checks the network before the scanner: if fping does not find the five addresses, the
        // fault lies outside the scan.
        EXPECT_EQ(peer, std::set<std::string>(std::begin(kLive), std::end(kLive))) << user.name;
        for (const char* atOnce : kAtOnce) {
            SCOPED_TRACE(std::string(user.name) + ", probes at once " + atOnce);
            CCliFolders folders;
            const CRunResult run = Scan(folders,
                                        std::string("NetScanner://fd00:69:9::1 - fd00:69:9::20"
                                                    "?Type Of Scan=Ping Addresses?Probes At Once=") +
                                            atOnce,
                                        user.asNobody);
            ASSERT_EQ(run.status, 0) << run.out << run.err;
            // Rows are numbered by answer listed, not by place in the range: ::17 is the 23rd
            // address but row 4. The order must be the same with 256 probes at once. The TTL is
            // still 64 because no router lies between lan and s0.
            ExpectLines(Lines(run.out),
                        {kEchoHeading, "1\tfd00:69:9::1\tgw6\\.lan\tEcho Reply\t64\t\\d+",
                         "2\tfd00:69:9::2\tUnavailable\tEcho Reply\t64\t\\d+",
                         "3\tfd00:69:9::5\talpha6\\.lan\tEcho Reply\t64\t\\d+",
                         "4\tfd00:69:9::17\tbeta6\\.lan\tEcho Reply\t64\t\\d+",
                         "5\tfd00:69:9::20\tUnavailable\tEcho Reply\t64\t\\d+"});
            EXPECT_EQ(RowAddresses(run.out), peer);
            ExpectHostsFile(HostsPath(folders), HostsLine("fd00:69:9::1", "gw6.lan") +
                                                    HostsLine("fd00:69:9::5", "alpha6.lan") +
                                                    HostsLine("fd00:69:9::17", "beta6.lan"));
            const std::string log = folders.ReadDataFile("NetScanner.log");
            EXPECT_NE(log.find("\r\n\r\nAddress Range: fd00:69:9::1 - fd00:69:9::20\r\n"
                               "Number of Packets: 1\r\nPacket size: 64\r\nTimeout: 5\r\n"
                               "Resolve Addresses: Yes\r\nDon't Fragment: No\r\n\r\n"
                               "#1 gw6.lan (fd00:69:9::1): Echo Reply, ttl=64, "),
                      std::string::npos)
                << log;
            EXPECT_NE(log.find("\r\n#4 beta6.lan (fd00:69:9::17): Echo Reply, ttl=64, "),
                      std::string::npos)
                << log;
            // The five addresses that answered are counted, not the 32 probed, so the loss is 0%.
            EXPECT_NE(log.find("\r\nStatistics: Out 5, in 5, loss 0%, "), std::string::npos)
                << log;
            const std::string report = ReadFile(folders.Data() + "/report.txt");
            EXPECT_NE(report.find("#5 Unavailable (fd00:69:9::20): Echo Reply, ttl=64, "),
                      std::string::npos)
                << report;
        }
    }
}

// Rows follow the order of the file with the families mixed, and addresses that do not answer use
// up no row number.
TEST_F(Icmp6RangeTest, AddressFileOfBothFamiliesGivesRowsForBoth) {
    for (const CEchoUser& user : kEchoUsers) {
        for (const char* atOnce : kAtOnce) {
            SCOPED_TRACE(std::string(user.name) + ", probes at once " + atOnce);
            CCliFolders folders;
            std::filesystem::create_directories(folders.Data());
            const std::string file = folders.Data() + "/addresses";
            WriteFile(file,
                      "# both families\nfd00:69:9::5 alpha6\n10.69.9.7 four\n10.69.9.8 dead\n"
                      "fd00:69:9::3 dead6\n\nfd00:69:9::10 silent6\nfd00:69:9::17\n10.69.9.1\n");
            // The log, the report and the hosts file are written into this folder, also by nobody;
            // the address file needs only to be readable.
            chmod(folders.Data().c_str(), 0777);
            chmod(file.c_str(), 0644);
            const CRunResult run = Scan(
                folders,
                "NetScanner://" + file + "?Type Of Scan=Ping Addresses?Probes At Once=" + atOnce,
                user.asNobody);
            ASSERT_EQ(run.status, 0) << run.out << run.err;
            ExpectLines(Lines(run.out), {kEchoHeading, "1\tfd00:69:9::5\talpha6\\.lan\tEcho Reply\t64\t\\d+",
                                         "2\t10\\.69\\.9\\.7\tfour\\.lan\tEcho Reply\t64\t\\d+",
                                         "3\tfd00:69:9::17\tbeta6\\.lan\tEcho Reply\t64\t\\d+",
                                         "4\t10\\.69\\.9\\.1\tUnavailable\tEcho Reply\t64\t\\d+"});
            ExpectHostsFile(HostsPath(folders), HostsLine("fd00:69:9::5", "alpha6.lan") +
                                                    HostsLine("10.69.9.7", "four.lan") +
                                                    HostsLine("fd00:69:9::17", "beta6.lan"));
            const std::string log = folders.ReadDataFile("NetScanner.log");
            EXPECT_NE(log.find("Address Range: " + file + "\r\n"), std::string::npos) << log;
            EXPECT_NE(log.find("\r\n#2 four.lan (10.69.9.7): Echo Reply, ttl=64, "),
                      std::string::npos)
                << log;
            EXPECT_NE(log.find("\r\nStatistics: Out 4, in 4, loss 0%, "), std::string::npos)
                << log;
        }
    }
}

}  // namespace
