// The ping range of the ICMP echo engine, as NetScanner's "Ping Addresses"
// drives it, over a subnet of the test's own: a scanning host s0 behind a
// gateway g, whose /24 has a handful of live hosts (g itself and four addresses
// of the namespace lan); g turns every other address of it away at once with
// "Host Unreachable" (type 3: no row), by an nftables rule of its own.
//
//   s0 10.61.20.1 - 10.61.20.2 g 10.61.21.1 - 10.61.21.2 lan
//   live: 10.61.10.1 (g), 10.61.10.2, .5, .77, .130 and 10.61.11.1 (lan)
//
// The engine runs in this test program itself, started again inside s0 (as
// root, and as nobody on the ICMP datagram socket) to run one range and print
// its rows; see IcmpRangeChild.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <regex>
#include <sstream>

#include "foundation/memory_outputs.h"
#include "foundation/result_columns.h"
#include "icmp/icmp_socket.h"
#include "platform/event_loop.h"
#include "platform/program_folder.h"
#include "platform/test_recorder.h"
#include "support/cli.h"
#include "support/netns.h"
#include "support/text_files.h"

using namespace testsupport;

namespace {

constexpr char kHosts[] =
    "127.0.0.1 localhost\n10.61.10.1 gw.lan\n10.61.10.5 alpha.lan\n10.61.10.77 beta.lan\n";
// Names come from the hosts file alone: a lookup of an address without an entry fails at once and
// asks no name server.
constexpr char kNsswitch[] = "passwd: files\ngroup: files\nhosts: files\n";

constexpr const char* kLive[] = {"10.61.10.2", "10.61.10.5", "10.61.10.77", "10.61.10.130",
                                 "10.61.11.1"};

struct CSubnet {
    CNetns s0{"s0"}, g{"g"}, lan{"lan"};
    bool ok = false;

    CSubnet() {
        std::string live;
        for (const char* address : kLive) live += std::string(live.empty() ? "" : ", ") + address;
        ok = s0.Ok() && g.Ok() && lan.Ok() && s0.Link("10.61.20.1/24", g, "10.61.20.2/24") &&
             g.Link("10.61.21.1/24", lan, "10.61.21.2/24") &&
             s0.Exec("ip route add default via 10.61.20.2") &&
             g.Exec("ip addr add 10.61.10.1/32 dev lo") &&
             g.Exec("ip route add 10.61.10.0/23 via 10.61.21.2") &&
             lan.Exec("ip route add default via 10.61.21.1") &&
             g.Sysctl("net.ipv4.ip_forward", "1") && g.Sysctl("net.ipv4.icmp_ratemask", "0") &&
             s0.Sysctl("net.ipv4.ping_group_range", "0 2147483647") &&
             s0.WriteEtcFile("hosts", kHosts) && s0.WriteEtcFile("nsswitch.conf", kNsswitch);
        // The gateway turns every other address of the two /24s away at once.
        ok = ok && g.Exec("nft add table ip scan") &&
             g.Exec(
                 "nft add chain ip scan forward "
                 "'{ type filter hook forward priority 0; policy accept; }'") &&
             g.Exec("nft add rule ip scan forward ip daddr '{ " + live + " }' accept") &&
             g.Exec(
                 "nft add rule ip scan forward ip daddr 10.61.10.0/23 "
                 "reject with icmp type host-unreachable");
        // Replies of lan leave with a ttl of 64 and lose one at g, hence the 63 in the rows below;
        // g's own reply arrives with 64.
        for (const char* address : kLive) {
            ok = ok && lan.Exec(std::string("ip addr add ") + address + "/32 dev lo");
        }
    }
};

// The child's instructions, from its environment.
constexpr char kFolderVariable[] = "TARNWICK_RANGE_FOLDER";
constexpr char kFirstVariable[] = "TARNWICK_RANGE_FIRST";
constexpr char kLastVariable[] = "TARNWICK_RANGE_LAST";
// When this one is set, the child reads its addresses from the file and does not look at the first
// and last address.
constexpr char kFileVariable[] = "TARNWICK_RANGE_FILE";

class CRangePing : public CICMPSocket {
public:
    using CICMPSocket::CICMPSocket;
    void OnFinished() override { finished = true; }
    bool finished = false;
};

// Run only inside s0, started by the tests below: one range as NetScanner
// sets it up, with the rows printed as "row\t..." lines.
TEST(IcmpRangeChild, RunsOneRange) {
    // An ordinary run of the whole test program comes here too, without the variable, and has no
    // range to run.
    const char* folder = std::getenv(kFolderVariable);
    if (folder == nullptr) GTEST_SKIP() << "started by the IcmpRange tests only";
    platform::SetProgramFolder(std::string(folder) + "/");
    platform::CEventLoop loop;
    CMemoryList list;
    list.SetColumns(kEchoHeadings);
    CRangePing ping(loop);
    ping.SetMode(CICMPSocket::kPingRangeMode);
    ping.SetListControl(&list);
    if (const char* file = std::getenv(kFileVariable)) {
        ASSERT_EQ(ping.SetAddressFile(file), 0);
    } else {
        ping.SetRange(std::getenv(kFirstVariable), std::getenv(kLastVariable));
    }
    // One packet for an address, so the message counts in the trace equal the number of addresses
    // probed. The size is that of the data: with the 8 bytes of the ICMP header, 64 goes out as
    // 72.
    ping.SetTimeout(1);
    ping.SetDelay(0);
    ping.SetPacketCount(1);
    ping.SetPacketSize(64);
    ping.SetDontFragment(false);
    ping.SetResolveAddresses(true);
    ping.SetQuiet(false);
    ASSERT_EQ(ping.SetHostsFile(std::string(folder) + "/hosts"), 0);
    ping.OpenTraceFile(true, "NetScanner - Ping Range", "NetScanner.trace");
    ping.OpenLogFile(true, "NetScanner - Ping Range", "NetScanner.log");
    ping.Reset();
    ping.Go();
    // The limit of 20 seconds lies below the 30 the parent allows, so a range that does not end
    // fails here, with an assertion of its own.
    ASSERT_TRUE(platform::RunUntil(
        loop, [&] { return ping.finished; }, std::chrono::seconds(20)));
    for (int row = 0; row < list.RowCount(); ++row) {
        std::cout << "row";
        for (const std::string& cell : list.Row(row)) std::cout << '\t' << cell;
        std::cout << '\n';
    }
    // The parent insists on this line: a child that skipped itself would also exit with status 0,
    // and would look like a range without live hosts.
    std::cout << "last error " << ping.GetLastErrorCode() << std::endl;
}

class IcmpRangeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // One network serves the whole suite. Without root none is made, and SetUp skips before it
        // looks at the pointer.
        if (IsRoot()) s_subnet = std::make_unique<CSubnet>();
    }
    static void TearDownTestSuite() { s_subnet.reset(); }
    void SetUp() override {
        if (!IsRoot()) GTEST_SKIP() << "namespaces need root";
        ASSERT_TRUE(s_subnet && s_subnet->ok) << "the test network could not be made";
        NewFolder("first");
    }
    // The program folder of the next run, which any user may write.
    void NewFolder(const std::string& name) {
        m_folder = m_folders.Data() + "/" + name;
        std::filesystem::create_directories(m_folder);
        // chmod ignores the umask, which create_directories obeys. The outer folder needs the
        // rights too, or nobody could not pass through it to the inner one.
        chmod(m_folders.Data().c_str(), 0777);
        chmod(m_folder.c_str(), 0777);
    }

    // Runs one range in s0 and returns its rows (tab-separated cells).
    std::vector<std::string> RunRange(const std::vector<std::string>& variables, bool asNobody) {
        std::vector<std::string> argv = {"env", std::string(kFolderVariable) + "=" + m_folder};
        argv.insert(argv.end(), variables.begin(), variables.end());
        // The link is read here, in the parent: handed on as it is, /proc/self/exe would lead env
        // to itself and not to this program.
        argv.push_back(std::filesystem::read_symlink("/proc/self/exe").string());
        argv.push_back("--gtest_filter=IcmpRangeChild.RunsOneRange");
        CRunOptions options = s_subnet->s0.Options();
        options.asNobody = asNobody;
        options.timeout = std::chrono::seconds(30);
        CRunResult run = RunCommand(argv, options);
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_NE(run.out.find("last error 0\n"), std::string::npos) << run.out << run.err;
        std::vector<std::string> rows;
        std::istringstream lines(run.out);
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("row\t", 0) == 0) rows.push_back(line.substr(4));
        }
        return rows;
    }
    std::string File(const std::string& name) const { return ReadFile(m_folder + "/" + name); }

    static std::unique_ptr<CSubnet> s_subnet;
    CCliFolders m_folders;
    std::string m_folder;
};

std::unique_ptr<CSubnet> IcmpRangeTest::s_subnet;

void ExpectRows(const std::vector<std::string>& rows, const std::vector<std::string>& patterns) {
    // A different count ends the comparison here, so the loop cannot index past the patterns.
    // regex_match then has to cover the whole row.
    ASSERT_EQ(rows.size(), patterns.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_TRUE(std::regex_match(rows[i], std::regex(patterns[i]))) << rows[i];
    }
}

TEST_F(IcmpRangeTest, SubnetListsOnlyItsLiveHostsAndTheirNames) {
    for (bool asNobody : {false, true}) {
        SCOPED_TRACE(asNobody ? "nobody" : "root");
        // With a folder for each user, the second run's trace is counted by itself and nobody
        // meets no files owned by root.
        NewFolder(asNobody ? "nobody" : "root");
        ExpectRows(RunRange({std::string(kFirstVariable) + "=10.61.10.0",
                             std::string(kLastVariable) + "=10.61.10.255"},
                            asNobody),
                   {"1\t10\\.61\\.10\\.1\tgw\\.lan\tEcho Reply\t64\t\\d+",
                    "2\t10\\.61\\.10\\.2\tUnavailable\tEcho Reply\t63\t\\d+",
                    "3\t10\\.61\\.10\\.5\talpha\\.lan\tEcho Reply\t63\t\\d+",
                    "4\t10\\.61\\.10\\.77\tbeta\\.lan\tEcho Reply\t63\t\\d+",
                    "5\t10\\.61\\.10\\.130\tUnavailable\tEcho Reply\t63\t\\d+"});
        // Five header lines, then the live hosts that have a name; .2 and .130 are left out.
        // Padding keeps the names in one column, so .77 is followed by one space fewer than .5.
        const std::regex hosts(
            "#\n# Hosts File \\(" + m_folder +
            "/hosts\\)\n# Generated on .*\n# By Tarnwick Version 2\\.5 beta 3\n#\n"
            "10\\.61\\.10\\.1               gw\\.lan\n"
            "10\\.61\\.10\\.5               alpha\\.lan\n"
            "10\\.61\\.10\\.77              beta\\.lan\n");
        EXPECT_TRUE(std::regex_match(File("hosts"), hosts)) << File("hosts");
        // 256 messages for .0 to .255: the first and last address of the /24 are probed like the
        // rest.
        EXPECT_EQ(CountOf(File("NetScanner.trace"), "ICMP Message out: 72 bytes\r\n"), 256);
        const std::string log = File("NetScanner.log");
        EXPECT_NE(log.find("\r\n\r\nAddress Range: 10.61.10.0 - 10.61.10.255\r\n"
                           "Number of Packets: 1\r\nPacket size: 64\r\nTimeout: 1\r\n"
                           "Resolve Addresses: Yes\r\nDon't Fragment: No\r\n\r\n#1 gw.lan "
                           "(10.61.10.1): Echo Reply, ttl=64, "),
                  std::string::npos)
            << log;
        EXPECT_NE(log.find("#5 Unavailable (10.61.10.130): Echo Reply, ttl=63, "),
                  std::string::npos);
        // The statistics count the five hosts that answered, not the 256 messages sent, so refused
        // addresses add no loss.
        EXPECT_NE(log.find("\r\nStatistics: Out 5, in 5, loss 0%, "), std::string::npos);
    }
}

TEST_F(IcmpRangeTest, RangeAcrossAnOctetBoundary) {
    // The last octet goes from 255 to 0 as the third goes from 10 to 11. Three of the four
    // addresses are refused.
    ExpectRows(RunRange({std::string(kFirstVariable) + "=10.61.10.254",
                         std::string(kLastVariable) + "=10.61.11.1"},
                        false),
               {"1\t10\\.61\\.11\\.1\tUnavailable\tEcho Reply\t63\t\\d+"});
    // 10.61.10.254, 10.61.10.255, 10.61.11.0 and 10.61.11.1, each once.
    EXPECT_EQ(CountOf(File("NetScanner.trace"), "ICMP Message out: "), 4);
    EXPECT_EQ(CountOf(File("hosts"), "\n"), 5);  // the header only: no name found
}

TEST_F(IcmpRangeTest, AddressFileGivesTheAddressesOfItsLines) {
    const std::string file = m_folder + "/addresses";
    // The stream is a temporary, closed and flushed at the end of this statement, before the child
    // reads the file. Comments, empty lines, leading blanks and words after an address are passed
    // over, and so is the line with a name in place of an address.
    std::ofstream(file) << "# live hosts\n\n10.61.10.5 alpha # office\nlocalhost\n"
                           "   10.61.10.77\t# beta\n10.61.10.9 # a dead one\n";
    chmod(file.c_str(), 0644);
    ExpectRows(RunRange({std::string(kFileVariable) + "=" + file}, true),
               {"1\t10\\.61\\.10\\.5\talpha\\.lan\tEcho Reply\t63\t\\d+",
                "2\t10\\.61\\.10\\.77\tbeta\\.lan\tEcho Reply\t63\t\\d+"});
    // Three lines hold an address: .5, .77 and .9. The last is probed but refused, so it adds a
    // message and no row.
    EXPECT_EQ(CountOf(File("NetScanner.trace"), "ICMP Message out: "), 3);
    EXPECT_NE(File("NetScanner.log").find("Address Range: " + file + "\r\n"), std::string::npos);
}

}  // namespace
