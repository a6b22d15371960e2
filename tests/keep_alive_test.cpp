// Keep-alive as a user triggers one tick of it with tarnwick-cli --keep-alive, inside a
// namespace of the test's own: echo requests to an address of its loopback and to a host that
// answers none, SNTP requests to chrony and to a port where nobody listens. The
// runs are made as nobody, who may not set the clock: no test sets this machine's clock.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "foundation/socket_error_text.h"
#include "platform/settings_store.h"
#include "support/cli.h"
#include "support/service_host.h"

using namespace testsupport;

namespace {

constexpr char kPingHost[] = "127.0.18.1";
constexpr char kChrony[] = "127.0.18.123";
constexpr char kChrony6[] = "fd00:18::123";
constexpr char kNoServer6[] = "fd00:18::124";  // an address of the host where nobody listens
constexpr char kSilent[] = "10.62.0.2";  // a namespace beside the host that ignores echo requests

class KeepAliveTest : public CServiceHostSuite<KeepAliveTest> {
public:
    static std::unique_ptr<CServiceHost> MakeHost() {
        s_quiet = std::make_unique<CNetns>("kaq");
        auto host = std::make_unique<CServiceHost>(
            "keepalive", std::vector<std::string>{kPingHost, kChrony, kChrony6, kNoServer6},
            "127.0.18.1 pinghost\nfd00:18::123 ntphost6\n");
        const bool ready =
            host->Ok() && host->Netns().Sysctl("net.ipv4.ping_group_range", "0 2147483647") &&
            s_quiet->Ok() && host->Netns().Link("10.62.0.1/24", *s_quiet, "10.62.0.2/24") &&
            s_quiet->Sysctl("net.ipv4.icmp_echo_ignore_all", "1") &&
            host->StartChrony(kChrony, kChrony6, "fd00:18::/64");
        return ready ? std::move(host) : nullptr;
    }
    static void TearDownTestSuite() {
        CServiceHostSuite::TearDownTestSuite();
        s_quiet.reset();
    }

protected:
    static inline std::unique_ptr<CNetns> s_quiet;

    // Section "Keep Alive" with the duty on; waitForDialUp leaves "Only When RAS Is Active" at its
    // default, which without a dial-up service holds back nothing.
    void Configure(int protocol, const std::string& host, bool waitForDialUp = false) {
        const std::string path = folders.Config() + "/Tarnwick.conf";
        {
            platform::CSettingsStore settings(path);
            settings.SetNumber("Keep Alive", "Keep Alive", 1);
            if (!waitForDialUp) settings.SetNumber("Keep Alive", "Only When RAS Is Active", 0);
            settings.SetNumber("Keep Alive", "Protocol", protocol);
            settings.SetText("Keep Alive", protocol == 0 ? "Ping Host" : "Time Host", host);
        }
        chmod(folders.Config().c_str(), 0777);  // the runs are made as nobody
        chmod(path.c_str(), 0666);
    }
};

TEST_F(KeepAliveTest, APingThatIsAnsweredLeavesTheLightDark) {
    Configure(0, "pinghost", true);
    const CRunResult run = Run({"--keep-alive"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "Keep alive: error code 0, light dark\n");
    EXPECT_EQ(run.err, "");
    const std::string log = folders.ReadDataFile("KeepAlive.log");
    EXPECT_NE(log.find("127.0.18.1"), std::string::npos) << log;
}

TEST_F(KeepAliveTest, APingWithoutAnswerShowsTheErrorColour) {
    Configure(0, kSilent);
    const CRunResult run = Run({"--keep-alive"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "Keep alive: error code 10060, light error\n");  // timed out
    EXPECT_EQ(run.err, "") << "a quiet attempt shows no message";
}

// The same two attempts as keep-alive documents; one that is not due is told so.
TEST_F(KeepAliveTest, AttemptsAsDocuments) {
    struct Case {
        std::string host;
        int status;
        std::vector<std::string> expectations;
    } cases[] = {
        {"pinghost", 0, {"--member", "attempted=true", "--member", "error_code=0", "--member",
                          "light=\"dark\"", "--end", "reason=\"finished\""}},
        {kSilent, 1, {"--member", "error_code=10060", "--member", "light=\"error\"", "--end",
                      "reason=\"timeout\"", "--end", "code=10060"}},
    };
    for (const Case& c : cases) {
        Configure(0, c.host);
        const CRunResult run = Run({"--keep-alive", "--format", "json"});
        EXPECT_EQ(run.status, c.status) << c.host;
        std::vector<std::string> check = {"document", "keep-alive"};
        check.insert(check.end(), c.expectations.begin(), c.expectations.end());
        const CRunResult checked = CheckMachineOutput(run.out, check);
        EXPECT_EQ(checked.status, 0) << c.host << "\n" << checked.out << checked.err;
    }
    const CRunResult off = Run({"--defaults", "--keep-alive", "--format", "jsonl"});
    const CRunResult checked = CheckMachineOutput(
        off.out, {"document", "keep-alive", "--member", "attempted=false", "--member",
                  "error_code=null", "--end", "status=0"});
    EXPECT_EQ(checked.status, 0) << checked.out << checked.err;
}

// The answer comes, but nobody may not set the clock: the attempt ends with that failure.
TEST_F(KeepAliveTest, AnAnsweredTimeRequestTriesToSetTheClock) {
    Configure(1, kChrony);
    const CRunResult run = Run({"--keep-alive"});
    EXPECT_EQ(run.out, "Keep alive: error code 13, light error\n");
    EXPECT_EQ(run.err, "");
    const std::string log = folders.ReadDataFile("KeepAlive.log");
    EXPECT_NE(log.find("Synchronize Local Clock: Yes\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Server Date & Time: "), std::string::npos) << log;
    EXPECT_NE(log.find("Call to SetSystemTime Failed (1)"), std::string::npos) << log;
}

// Nothing listens on port 123 there: the port unreachable ends the attempt at once with the
// failed receive (11), where it waited five seconds before.
TEST_F(KeepAliveTest, ATimeRequestWithoutServerShowsTheErrorColour) {
    Configure(1, "127.0.18.124");
    const auto start = std::chrono::steady_clock::now();
    const CRunResult run = Run({"--log-files", "yes", "--keep-alive"});
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "Keep alive: error code 11, light error\n");
    EXPECT_EQ(run.err, "");
    const std::string log = folders.ReadDataFile("KeepAlive.log");
    EXPECT_NE(log.find(FormatSocketError("recvfrom", 10054)), std::string::npos) << log;
}

// The time host may be an IPv6 address or a name with one: the same answer and failures.
TEST_F(KeepAliveTest, TimeRequestsToAnIPv6TimeHost) {
    for (const char* host : {kChrony6, "[fd00:18::123]", "ntphost6"}) {
        Configure(1, host);
        const CRunResult run = Run({"--keep-alive"});
        EXPECT_EQ(run.out, "Keep alive: error code 13, light error\n") << host;
        EXPECT_EQ(run.err, "") << host;
        const std::string log = folders.ReadDataFile("KeepAlive.log");
        EXPECT_NE(log.find("Time Server: " + std::string(host) + "\r\n"), std::string::npos) << log;
        EXPECT_NE(log.find("Server Date & Time: "), std::string::npos) << log;
        EXPECT_NE(log.find("Call to SetSystemTime Failed (1)"), std::string::npos) << log;
    }
    Configure(1, kNoServer6);
    const auto start = std::chrono::steady_clock::now();
    const CRunResult run = Run({"--log-files", "yes", "--keep-alive"});
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    EXPECT_EQ(run.out, "Keep alive: error code 11, light error\n");
    EXPECT_NE(folders.ReadDataFile("KeepAlive.log").find(FormatSocketError("recvfrom", 10054)),
              std::string::npos);
}

TEST_F(KeepAliveTest, AnAttemptWaitsForItsSettings) {
    const CRunResult run = Run({"--keep-alive"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "No keep-alive attempt was made.\n");
}

}  // namespace
