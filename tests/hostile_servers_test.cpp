// tarnwick-cli against servers that mean harm or are broken in the ways such servers are
// (support/hostile_servers.py), inside a namespace of the test's own: a zone transfer that never
// ends, SNTP replies whose times cannot be real, a name server that keeps the query IDs it sees
// and answers reverse look-ups with names full of control bytes and spreadsheet formulas. The
// runs are made as nobody, who may not set the clock, and under strace, which refuses every
// attempt: no test sets this machine's clock.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <set>
#include <thread>

#include "platform/settings_store.h"
#include "support/cli.h"
#include "support/desktop.h"
#include "support/echo_runs.h"
#include "support/service_host.h"
#include "support/text_files.h"

using namespace testsupport;
using namespace std::chrono_literals;

namespace {

constexpr char kEndlessZone[] = "127.0.80.1";
constexpr char kSntpAhead[] = "127.0.80.123";
constexpr char kSntpBackwards[] = "127.0.80.124";
constexpr char kNames[] = "127.0.80.53";
constexpr char kPop[] = "127.0.80.110";
// Addresses of the host, and between them one it has no route to.
constexpr const char* kRouted[] = {"10.81.0.1", "10.81.0.2", "10.81.0.4", "10.81.0.5"};
constexpr char kUnroutable[] = "10.81.0.3";

// A port that accepts and says hello on every address of the host.
constexpr char kListener[] = R"(import socket, threading
s = socket.socket()
s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
s.bind(("0.0.0.0", 4000))
s.listen(16)
while True:
    c, _ = s.accept()
    c.sendall(b"hello\r\n")
    c.close()
)";

class HostileServers : public CServiceHostSuite<HostileServers> {
public:
    static std::unique_ptr<CServiceHost> MakeHost() {
        // The local host's name too, which the window looks up at the end of its start-up.
        char name[256] = {};
        gethostname(name, sizeof name - 1);
        std::vector<std::string> addresses = {kEndlessZone, kSntpAhead, kSntpBackwards, kNames,
                                              kPop};
        addresses.insert(addresses.end(), std::begin(kRouted), std::end(kRouted));
        auto host =
            std::make_unique<CServiceHost>("hostile", addresses,
                                           "127.0.0.1 " + std::string(name) +
                                               "\n10.81.0.1 one\n10.81.0.2 two\n10.81.0.4 four\n"
                                               "10.81.0.5 five\n");
        const bool ready =
            host->Ok() && host->Netns().Sysctl("net.ipv4.ping_group_range", "0 2147483647") &&
            host->WriteFile("listener.py", kListener) &&
            host->Start({"/usr/bin/python3", host->Folder() + "/listener.py"}, "listener.log",
                        "0.0.0.0:4000") &&
            host->StartHostile({"axfr-endless", kEndlessZone, "53"}, "axfr.log", false) &&
            host->StartHostile({"sntp", kSntpAhead, "123", "ahead"}, "ahead.log", true) &&
            host->StartHostile({"sntp", kSntpBackwards, "123", "backwards"}, "backwards.log",
                               true) &&
            host->StartHostile({"names", kNames, "53", host->Folder() + "/ids.txt"}, "names.log",
                               true) &&
            host->StartHostile({"tcp-log", "::", "79", "2,17,43"}, "connections.log", false) &&
            host->StartHostile({"pop3", kPop, "110", "4294967295 4294967295"}, "pop3.log", false);
        // A box on the path that answers every echo request from its own address: the
        // addresses behind it are its loopback's, which its kernel does not answer.
        s_box = std::make_unique<CNetns>("box");
        const bool boxReady =
            ready && s_box->Ok() &&
            host->Netns().Link("10.83.9.1/24,fd00:83:9::1/64", *s_box,
                               "10.83.9.2/24,fd00:83:9::2/64") &&
            s_box->AddAddress("10.83.0.1/32,10.83.0.2/32,10.83.0.3/32,10.83.0.4/32,fd00:83::4/128",
                              "lo") &&
            s_box->Sysctl("net.ipv4.icmp_echo_ignore_all", "1") &&
            s_box->Sysctl("net.ipv6.icmp.echo_ignore_all", "1") &&
            host->Netns().Exec(
                "ip route add 10.83.0.0/24 via 10.83.9.2 && "
                "ip -6 route add fd00:83::/64 via fd00:83:9::2");
        return boxReady ? std::move(host) : nullptr;
    }
    static void TearDownTestSuite() {
        CServiceHostSuite::TearDownTestSuite();
        s_box.reset();
    }

protected:
    // The settings file, written before a run; the runs are made as nobody.
    void Settings(const std::function<void(platform::CSettingsStore&)>& write) {
        const std::string path = folders.Config() + "/Tarnwick.conf";
        {
            platform::CSettingsStore settings(path);
            write(settings);
        }
        chmod(folders.Config().c_str(), 0777);
        chmod(path.c_str(), 0666);
    }

    // The CLI as nobody inside the namespace, under strace, which records every clock_settime
    // call and lets none of them through.
    CRunResult RunRefusingTheClock(const std::vector<std::string>& arguments,
                                   std::string& clockCalls) {
        // Beside the settings folder, where nobody may write.
        const std::string trace = folders.Config() + "-clock-" + std::to_string(++m_traces);
        std::vector<std::string> argv = {"strace",
                                         "-f",
                                         "-qq",
                                         "-o",
                                         trace,
                                         "-e",
                                         "trace=clock_settime",
                                         "-e",
                                         "inject=clock_settime:error=EPERM",
                                         TARNWICK_CLI,
                                         "--config-dir",
                                         folders.Config(),
                                         "--data-dir",
                                         folders.Data()};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        CRunOptions options = s_host->Netns().Options();
        options.asNobody = true;
        options.timeout = 30s;
        CRunResult run = RunCommand(argv, options);
        clockCalls = ReadFile(trace);
        return run;
    }

    // NetScanner's resolve scan asks the hostile name server.
    void UseNameServer() {
        Settings([](platform::CSettingsStore& settings) {
            settings.SetNumber("NetScanner", "Use NameServer", 1);
            settings.SetText("NetScanner", "NameServer", kNames);
        });
    }

    int m_traces = 0;
    static inline std::unique_ptr<CNetns> s_box;
};

// The size of a file; 0 when there is none.
off_t FileSize(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 ? status.st_size : 0;
}

// The zone transfer never ends and the server keeps the socket full: the first stop signal still
// ends the run, and the program, within a second.
TEST_F(HostileServers, AnEndlessZoneTransferStopsAtTheFirstSignal) {
    for (const int signal : {SIGINT, SIGTERM}) {
        const std::string name = "endless-" + std::to_string(signal) + ".out";
        auto cli = s_host->StartCli(folders,
                                    {"NSLookUp://" + std::string(kEndlessZone) +
                                     "?Query=endless.test?Type Of Search=AXFR?Protocol=TCP"},
                                    name);
        const std::string output = s_host->Folder() + "/" + name;
        ASSERT_TRUE(WaitFor([&] { return FileSize(output) > 1000000; }))
            << signal << ReadFile(output).substr(0, 2000) << s_host->ReadFile("axfr.log");
        ASSERT_TRUE(cli->Running());
        kill(cli->Pid(), signal);
        const auto sent = std::chrono::steady_clock::now();
        EXPECT_TRUE(WaitFor([&] { return !cli->Running(); }, 1s)) << "signal " << signal;
        EXPECT_LT(std::chrono::steady_clock::now() - sent, 1100ms) << "signal " << signal;
        EXPECT_NE(ReadFile(output).find("10.0.0.1"), std::string::npos);
        std::remove(output.c_str());
    }
}

// The window runs the endless zone transfer on a desktop: Esc, pressed as a person presses it,
// ends the run within a second, and with it the window (?Quit).
TEST_F(HostileServers, EscEndsTheWindowsEndlessZoneTransfer) {
    const CDesktop desktop(s_host->Netns(), s_host->Folder());
    ASSERT_TRUE(desktop.Ok()) << s_host->ReadFile("xvfb.out") << s_host->ReadFile("openbox.out");
    const std::string home = folders.Config() + "-home";
    std::filesystem::create_directories(home + "/config/Quorvane");
    std::filesystem::create_directories(home + "/runtime");
    std::filesystem::permissions(home + "/runtime", std::filesystem::perms::owner_all);
    WriteFile(home + "/config/Quorvane/Tarnwick.conf",
              "[Tip Of The Day]\nShow At StartUp=dword:0\n");
    const std::string log = s_host->Folder() + "/axfr.log";
    const int before = CountOf(ReadFile(log), "streaming");
    CBackground window(
        {TARNWICK_WINDOW, "NSLookUp://" + std::string(kEndlessZone) +
                              "?Query=endless.test?Type Of Search=AXFR?Protocol="
                              "TCP?Activate?Quit"},
        desktop.Options({"XDG_CONFIG_HOME=" + home + "/config", "XDG_DATA_HOME=" + home + "/data",
                         "XDG_RUNTIME_DIR=" + home + "/runtime", "QT_QPA_PLATFORM=xcb"}),
        s_host->Folder() + "/window.out");
    ASSERT_TRUE(WaitFor([&] { return CountOf(ReadFile(log), "streaming") > before; }))
        << s_host->ReadFile("window.out");
    std::this_thread::sleep_for(1s);  // well into the stream
    const std::string id =
        desktop.Xdotool({"search", "--sync", "--onlyvisible", "--name", "^NSLookUp"});
    ASSERT_FALSE(id.empty());
    const std::string shown = id.substr(0, id.find('\n'));
    std::filesystem::create_directories(TARNWICK_SCREENSHOTS);
    desktop.Screenshot(TARNWICK_SCREENSHOTS "/endless-zone-transfer.png");
    ASSERT_TRUE(window.Running()) << "the run ended by itself";
    desktop.Xdotool({"windowactivate", "--sync", shown});
    desktop.Xdotool({"key", "--clearmodifiers", "Escape"});
    const auto pressed = std::chrono::steady_clock::now();
    EXPECT_TRUE(WaitFor([&] { return !window.Running(); }, 1s));
    EXPECT_LT(std::chrono::steady_clock::now() - pressed, 1100ms);
}

// Replies whose times no real answer has: the Time function and the keep-alive's time mode both
// refuse them as corrupted and never try to set the clock.
TEST_F(HostileServers, SntpRepliesWithImpossibleTimesNeverSetTheClock) {
    for (const char* server : {kSntpAhead, kSntpBackwards}) {
        std::string clockCalls;
        const CRunResult run = RunRefusingTheClock(
            {"Time://" + std::string(server) + "?Service=SNTP?Synchronize Local Clock=1"},
            clockCalls);
        EXPECT_EQ(run.status, 1) << server << run.err;
        EXPECT_EQ(run.out, "Received a corrupted response from time server\n") << server;
        EXPECT_EQ(clockCalls.find("clock_settime"), std::string::npos) << server << clockCalls;

        Settings([&](platform::CSettingsStore& settings) {
            settings.SetNumber("Keep Alive", "Keep Alive", 1);
            settings.SetNumber("Keep Alive", "Only When RAS Is Active", 0);
            settings.SetNumber("Keep Alive", "Protocol", 1);
            settings.SetText("Keep Alive", "Time Host", server);
        });
        const CRunResult tick = RunRefusingTheClock({"--keep-alive"}, clockCalls);
        EXPECT_EQ(tick.out, "Keep alive: error code 16, light error\n") << server << tick.err;
        EXPECT_EQ(clockCalls.find("clock_settime"), std::string::npos) << server << clockCalls;
        EXPECT_NE(folders.ReadDataFile("KeepAlive.log")
                      .find("Received a corrupted response from time server"),
                  std::string::npos)
            << server;
    }
}

// A thousand reverse look-ups one after another, most of them within the same second: their
// query IDs are the system's random numbers, not the clock's.
TEST_F(HostileServers, QueryIdsAreRandomEvenWithinOneSecond) {
    const std::string ids = s_host->Folder() + "/ids.txt";
    for (const char* atOnce : {"1", "64"}) {
        WriteFile(ids, "");
        UseNameServer();
        const auto start = std::chrono::steady_clock::now();
        const CRunResult run =
            Run({"NetScanner://10.80.0.1 - 10.80.3.232?Type Of Scan=Resolve Addresses?Probes At "
                 "Once=" +
                 std::string(atOnce)});
        EXPECT_EQ(run.status, 0) << run.err;
        const std::vector<std::string> seen = Lines(ReadFile(ids));
        EXPECT_GE(seen.size(), 1000u) << atOnce;
        const std::set<std::string> different(seen.begin(), seen.end());
        EXPECT_GE(different.size(), 990u) << atOnce << " at once, "
                                          << std::chrono::duration_cast<std::chrono::milliseconds>(
                                                 std::chrono::steady_clock::now() - start)
                                                 .count()
                                          << " ms";
    }
}

// An address in the middle of a range or an address file that this host has no route to: its
// row tells the failed call, and the sweep and the port scan go on to the addresses after it,
// one probe at a time and many at once.
TEST_F(HostileServers, AnUnroutableAddressGetsItsRowAndTheWalkGoesOn) {
    const std::string file = folders.Config() + "-addresses.txt";
    WriteFile(file, "10.81.0.2\n10.81.0.3\n10.81.0.4\n");
    const std::string sendto =
        "The function 'sendto' returned error 10051 \\(Network is unreachable\\)";
    const std::string connect =
        "The function 'connect' returned error 10051 \\(Network is unreachable\\)";
    for (const char* atOnce : {"1", "8"}) {
        for (const std::string& set : {std::string("10.81.0.1 - 10.81.0.5"), file}) {
            SCOPED_TRACE(set + ", " + atOnce + " at once");
            const bool range = set != file;
            const std::string more = "?Probes At Once=" + std::string(atOnce);
            const CRunResult sweep =
                Run({"NetScanner://" + set + "?Type Of Scan=Ping Addresses" + more});
            EXPECT_EQ(sweep.status, 0) << sweep.err;
            std::vector<std::string> rows = {"#\tAddress\tHost Name\tMsg Type\tTTL\tTime"};
            if (range) rows.push_back("1\t10.81.0.1\tone\tEcho Reply\t64\t[0-9]+");
            rows.push_back(std::to_string(rows.size()) +
                           "\t10.81.0.2\ttwo\tEcho Reply\t64\t[0-9]+");
            rows.push_back(std::to_string(rows.size()) + "\t10.81.0.3\t\t" + sendto + "\t\t");
            rows.push_back(std::to_string(rows.size()) +
                           "\t10.81.0.4\tfour\tEcho Reply\t64\t[0-9]+");
            if (range) rows.push_back("5\t10.81.0.5\tfive\tEcho Reply\t64\t[0-9]+");
            ExpectLines(Lines(sweep.out), rows);

            const CRunResult scan = Run(
                {"NetScanner://" + set + "?Port Range=3999 - 4001?Type Of Scan=Scan Ports" + more});
            EXPECT_EQ(scan.status, 0) << scan.err;
            rows = {"#\tAddress\tHost Name\tPort\tProtocol\tService\tResponse Message"};
            if (range) rows.push_back("1\t10.81.0.1\tone\t4000\t\t\thello<CR><LF>");
            rows.push_back(std::to_string(rows.size()) +
                           "\t10.81.0.2\ttwo\t4000\t\t\thello<CR><LF>");
            rows.push_back(std::to_string(rows.size()) + "\t10.81.0.3\t\t3999\t\t\t" + connect);
            rows.push_back(std::to_string(rows.size()) +
                           "\t10.81.0.4\tfour\t4000\t\t\thello<CR><LF>");
            if (range) rows.push_back("5\t10.81.0.5\tfive\t4000\t\t\thello<CR><LF>");
            ExpectLines(Lines(scan.out), rows);
        }
    }
}

// Texts that name no host and port: many colons that make no IPv6 address, a port that is a
// number no TCP port has. Finger, WhoIs and Quote Of The Day refuse them with a message and
// connect nowhere (where they once went to 0.0.0.1 port 2, or silently to the default port).
TEST_F(HostileServers, HostTextsThatNameNoHostAndPortAreRefused) {
    const std::string noIPv6 = "The host is written as an IPv6 address but is none\n";
    const std::string badPort = "The port must be a number from 1 to 65535\n";
    const struct {
        const char* parameters;
        const std::string& message;
    } cases[] = {
        {"Finger://1:2:3:4:5:6:7:8:9", noIPv6},
        {"WhoIs://127.0.0.1:2:43?Query=x", noIPv6},
        {"Quote Of The Day://[fd00:::1]:17", noIPv6},
        {"Finger://[::1]:99999", badPort},
        {"Finger://127.0.0.1:99999", badPort},
        {"Finger://[::1]:4294967375", badPort},  // 2^32 + 79
        {"WhoIs://127.0.0.1:0?Query=x", badPort},
        {"Quote Of The Day://127.0.0.1:-17", badPort},
    };
    const std::string log = s_host->Folder() + "/connections.log";
    for (const auto& c : cases) {
        const CRunResult run = Run({c.parameters});
        EXPECT_EQ(run.status, 1) << c.parameters;
        EXPECT_EQ(run.err, c.message) << c.parameters;
        EXPECT_EQ(run.out, "") << c.parameters;
    }
    EXPECT_EQ(CountOf(ReadFile(log), "connected"), 0) << ReadFile(log);
    // What is well formed still goes through, to the port given and to the default one.
    for (const char* parameters : {"Finger://127.0.0.1:2", "Finger://[::1]", "WhoIs://[::1]:17"}) {
        const CRunResult run = Run({parameters});
        EXPECT_EQ(run.status, 0) << parameters << run.err;
        EXPECT_EQ(run.out, "hello\n") << parameters;
    }
    EXPECT_TRUE(WaitFor([&] { return CountOf(ReadFile(log), "connected") == 3; })) << ReadFile(log);
    for (const char* port : {"connected 2\n", "connected 79\n", "connected 17\n"}) {
        EXPECT_EQ(CountOf(ReadFile(log), port), 1) << port;
    }
}

// A box on the path answers every echo request with an echo reply from its own address. Such
// a reply is not the target's: Ping shows it marked "(DIFFERENT ADDRESS!)" and counts no answer
// (nor does the keep-alive); the sweep lists each target it asked with the sender after it, and
// neither names it nor writes it to the hosts file. A reply from the address asked counts.
TEST_F(HostileServers, EchoRepliesFromAnotherAddressAreNotTheTargetsAnswer) {
    const std::string responderLog = folders.Config() + "-responder.log";
    CBackground responder(
        {"/usr/bin/python3", TARNWICK_TESTS_DIR "/icmp_responder.py", "--lifetime", "120"},
        s_box->Options(), responderLog);
    ASSERT_TRUE(WaitFor([&] { return ReadFile(responderLog).starts_with("ready"); }));
    const std::string hosts = folders.Config() + "-sweep.hosts";
    Settings([&](platform::CSettingsStore& settings) {
        settings.SetNumber("NetScanner", "Generate Hosts File", 1);
        settings.SetText("NetScanner", "Hosts File", hosts);
    });
    for (const char* atOnce : {"1", "8"}) {
        SCOPED_TRACE(std::string(atOnce) + " at once");
        const CRunResult sweep =
            Run({"NetScanner://10.83.0.1 - 10.83.0.3?Type Of Scan=Ping "
                 "Addresses?Probes At Once=" +
                 std::string(atOnce)});
        EXPECT_EQ(sweep.status, 0) << sweep.err;
        ExpectLines(sweep.out, {"#\tAddress\tHost Name\tMsg Type\tTTL\tTime",
                                "1\t10.83.0.1\t\tEcho Reply \\[<- 10.83.9.2\\]\t64\t[0-9]+",
                                "2\t10.83.0.2\t\tEcho Reply \\[<- 10.83.9.2\\]\t64\t[0-9]+",
                                "3\t10.83.0.3\t\tEcho Reply \\[<- 10.83.9.2\\]\t64\t[0-9]+"});
        EXPECT_EQ(ReadFile(hosts).find("10.83."), std::string::npos) << ReadFile(hosts);
    }
    const CRunResult ping = Run({"Ping://10.83.0.1?Packets=2?Timeout=1"});
    ExpectLines(ping.out, {"#\tAddress\tHost Name\tMsg Type\tTTL\tTime",
                           "1\t10.83.9.2\t.*\tEcho Reply \\(DIFFERENT ADDRESS!\\)\t64\t[0-9]+",
                           "2\t10.83.9.2\t.*\tEcho Reply \\(DIFFERENT ADDRESS!\\)\t64\t[0-9]+",
                           "Out 2, in 0, loss 100%, .*"});
    Settings([](platform::CSettingsStore& settings) {
        settings.SetNumber("Keep Alive", "Keep Alive", 1);
        settings.SetNumber("Keep Alive", "Only When RAS Is Active", 0);
        settings.SetNumber("Keep Alive", "Protocol", 0);
        settings.SetText("Keep Alive", "Ping Host", "10.83.0.1");
    });
    EXPECT_EQ(Run({"--keep-alive"}).out, "Keep alive: error code 10060, light error\n");
    const CRunResult own = Run({"Ping://10.83.9.2?Packets=2?Timeout=1"});
    EXPECT_EQ(own.status, 0) << own.err;
    ExpectLines(own.out, {"#\tAddress\tHost Name\tMsg Type\tTTL\tTime",
                          "1\t10.83.9.2\t.*\tEcho Reply\t64\t[0-9]+",
                          "2\t10.83.9.2\t.*\tEcho Reply\t64\t[0-9]+", "Out 2, in 2, loss 0%, .*"});
}

// A router's time exceeded quotes the request as it left: over IPv4 with the header's options,
// over IPv6 (a request above the path's size leaves in fragments) with a Fragment header
// between the quoted IPv6 header and the echo request. TraceRoute finds the request behind them
// and lists the router, with the raw socket (root) and the datagram socket (nobody).
TEST_F(HostileServers, TraceRouteFindsTheRequestBehindQuotedOptionsAndFragments) {
    const std::string log = folders.Config() + "-quote.log";
    CBackground router({"/usr/bin/python3", TARNWICK_TESTS_DIR "/support/hostile_servers.py",
                        "quote", "10.83.0.4", "0", "fd00:83::4"},
                       s_box->Options(), log);
    ASSERT_TRUE(WaitFor([&] { return ReadFile(log).starts_with("ready"); })) << ReadFile(log);
    const struct {
        const char* target;
        const char* row;
    } cases[] = {
        {"10.83.0.4", "1\t10.83.9.2\t.*\tTTL Exceeded\t64\t[0-9]+"},
        {"fd00:83::4", "1\tfd00:83:9::2\t.*\tHop Limit Exceeded\t64\t[0-9]+"},
    };
    for (const CEchoUser& user : kEchoUsers) {
        for (const auto& c : cases) {
            for (const char* atOnce : {"1", "16"}) {
                SCOPED_TRACE(std::string(c.target) + " as " + user.name + ", " + atOnce +
                             " at once");
                CRunOptions options = s_host->Netns().Options();
                options.asNobody = user.asNobody;
                const CRunResult run = testsupport::RunCli(
                    folders,
                    {"TraceRoute://" + std::string(c.target) +
                     "?Start With Hop=1?End With Hop=1?Timeout=2?Probes At Once=" + atOnce},
                    options);
                EXPECT_EQ(run.status, 0) << run.err;
                ExpectLines(run.out, {"#\tAddress\tHost Name\tMsg Type\tTTL\tTime", c.row,
                                      "Out 1, in 1, loss 0%, .*"});
            }
        }
    }
}

// A soft limit of open files far below the hard one no longer leaves the port scan one probe at
// a time: the program raises it at its start. Where the hard limit itself is low, the scan says
// in its status line and its log that it has fewer probes at once than asked.
TEST_F(HostileServers, ALowSoftDescriptorLimitIsRaisedAndAHardOneIsTold) {
    const std::string notice =
        "Only [0-9]+ probes at once of the 64 asked: the limit of open "
        "files allows no more";
    for (const char* limits : {"--nofile=40:4096", "--nofile=40:40"}) {
        SCOPED_TRACE(limits);
        const bool hard = std::string(limits) == "--nofile=40:40";
        std::vector<std::string> argv = {"prlimit",
                                         limits,
                                         TARNWICK_CLI,
                                         "--config-dir",
                                         folders.Config(),
                                         "--data-dir",
                                         folders.Data(),
                                         "--verbose",
                                         "--log-files",
                                         "yes",
                                         "NetScanner://10.81.0.1?Port Range=78 - 80?Type Of "
                                         "Scan=Scan Ports?Probes At Once=64"};
        CRunOptions options = s_host->Netns().Options();
        options.asNobody = true;
        const CRunResult run = RunCommand(argv, options);
        EXPECT_EQ(run.status, 0) << run.err;
        ExpectLines(run.out, {"#\tAddress\tHost Name\tPort\tProtocol\tService\tResponse Message",
                              "1\t10.81.0.1\tone\t79\ttcp\tfinger\thello<CR><LF>"});
        const std::regex told(notice);
        EXPECT_EQ(std::regex_search(run.err, told), hard) << run.err;
        EXPECT_EQ(std::regex_search(folders.ReadDataFile("NetScanner.log"), told), hard)
            << folders.ReadDataFile("NetScanner.log");
    }
}

// A name server whose reverse names carry CR, LF, NUL, ESC, TAB, bytes that are no UTF-8 and
// spreadsheet formulas. The text rows keep each address on one line of tab-separated cells;
// the CSV rows are valid UTF-8, one line each, with control characters visible and the
// formulas guarded by "'".
TEST_F(HostileServers, HostilePtrNamesInTextAndCsvRows) {
    UseNameServer();
    const std::string hosts = folders.Config() + "-resolve.hosts";
    Settings([&](platform::CSettingsStore& settings) {
        settings.SetNumber("NetScanner", "Generate Hosts File", 1);
        settings.SetText("NetScanner", "Hosts File", hosts);
    });
    const std::string range = "NetScanner://10.80.0.1 - 10.80.0.11?Type Of Scan=Resolve Addresses";
    const CRunResult text = Run({range});
    EXPECT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(text.out,
              "#\tAddress\tHost Name\n"
              "1\t10.80.0.1\tcr^Mname.test\n"
              "2\t10.80.0.2\tlf^Jname.test\n" +
                  std::string("3\t10.80.0.3\tnul\0name.test\n", 26) +
                  "4\t10.80.0.4\tesc\x1bname.test\n"
                  "5\t10.80.0.5\tcaf\xe9\xff.test\n"
                  "6\t10.80.0.6\t=HYPERLINK(\"http://x\").test\n"
                  "7\t10.80.0.7\t+cmd.test\n"
                  "8\t10.80.0.8\t-2+3.test\n"
                  "9\t10.80.0.9\t@sum.test\n"
                  "10\t10.80.0.10\t^Itab.test\n"
                  "11\t10.80.0.11\tcrlf^M^Jrow.test\n");
    // The hosts file takes only the names that make one entry of one line each.
    const std::vector<std::string> entries = Lines(ReadFile(hosts));
    ASSERT_GE(entries.size(), 5u) << ReadFile(hosts);
    EXPECT_EQ(std::vector<std::string>(entries.end() - 5, entries.end()),
              (std::vector<std::string>{"10.80.0.5                caf\xe9\xff.test",
                                        "10.80.0.6                =HYPERLINK(\"http://x\").test",
                                        "10.80.0.7                +cmd.test",
                                        "10.80.0.8                -2+3.test",
                                        "10.80.0.9                @sum.test"}));
    EXPECT_EQ(CountOf(ReadFile(hosts), "10.80."), 5) << ReadFile(hosts);
    const CRunResult csv = Run({"--format", "csv", range});
    EXPECT_EQ(csv.status, 0) << csv.err;
    EXPECT_EQ(csv.out,
              "#,Address,Host Name\n"
              "1,10.80.0.1,cr^Mname.test\n"
              "2,10.80.0.2,lf^Jname.test\n"
              "3,10.80.0.3,nul^@name.test\n"
              "4,10.80.0.4,esc^[name.test\n"
              "5,10.80.0.5,caf\xc3\xa9\xc3\xbf.test\n"
              "6,10.80.0.6,\"'=HYPERLINK(\"\"http://x\"\").test\"\n"
              "7,10.80.0.7,'+cmd.test\n"
              "8,10.80.0.8,'-2+3.test\n"
              "9,10.80.0.9,'@sum.test\n"
              "10,10.80.0.10,^Itab.test\n"
              "11,10.80.0.11,crlf^M^Jrow.test\n");
}

// An address with a zone by name that is not link-local ("::1%lo") is an address, not a name
// to look up (where it was "Host not found"), for Ping and for Finger alike.
TEST_F(HostileServers, AZoneByNameOnAnAddressThatIsNotLinkLocal) {
    for (const char* host : {"::1%lo", "[::1%lo]"}) {
        const CRunResult ping = Run({"Ping://" + std::string(host) + "?Packets=1"});
        EXPECT_EQ(ping.status, 0) << host << ping.err;
        ExpectLines(ping.out, {"#\tAddress\tHost Name\tMsg Type\tTTL\tTime",
                               "1\t::1\t.*\tEcho Reply\t64\t[0-9]+", "Out 1, in 1, .*"});
        const CRunResult finger = Run({"Finger://" + std::string(host)});
        EXPECT_EQ(finger.status, 0) << host << finger.err;
        EXPECT_EQ(finger.out, "hello\n") << host;
    }
}

// A scan without rows in CSV still writes its heading line.
TEST_F(HostileServers, AnEmptyCsvResultHasItsHeading) {
    const CRunResult run =
        Run({"--format", "csv", "NetScanner://10.81.0.1?Port Range=5 - 7?Type Of Scan=Scan Ports"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "#,Address,Host Name,Port,Protocol,Service,Response Message\n");
}

// A POP3 server's STAT count of 2^32 - 1: the mail log tells it as the server gave it.
TEST_F(HostileServers, TheMailLogTellsAHugeStatCountAsGiven) {
    const CRunResult add =
        s_host->RunCli(folders, {"--add-mail-account", "Huge", kPop, "110", "someone"}, "secret\n");
    ASSERT_EQ(add.status, 0) << add.err;
    Run({"--log-files", "yes", "--check-mail"});
    const std::string log = folders.ReadDataFile("CheckForMail.log");
    EXPECT_NE(log.find("This account has 4294967295 messages for a total size of 4294967295 "
                       "bytes\r\n"),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("-1 messages"), std::string::npos) << log;
}

// Ranges at the edges of the address space: 255.255.255.255 ends a range (where it was taken
// for no address), and a link-local range without the zone of its link is refused with a
// message that names the zone, before anything is sent.
TEST_F(HostileServers, RangesAtTheEdgesOfTheAddressSpace) {
    UseNameServer();
    const CRunResult last =
        Run({"NetScanner://255.255.255.254 - 255.255.255.255?Type Of Scan=Resolve Addresses"});
    EXPECT_EQ(last.status, 0) << last.err;
    EXPECT_EQ(last.out,
              "#\tAddress\tHost Name\n1\t255.255.255.254\thost-254.test\n"
              "2\t255.255.255.255\thost-255.test\n");
    const std::string ids = s_host->Folder() + "/ids.txt";
    const std::size_t before = Lines(ReadFile(ids)).size();
    const CRunResult linkLocal =
        Run({"NetScanner://fe80::1 - fe80::3?Type Of Scan=Resolve Addresses"});
    EXPECT_EQ(linkLocal.status, 1);
    EXPECT_EQ(linkLocal.err,
              "A range of link-local addresses needs the zone of its link, the interface they are "
              "on (such as fe80::1%eth0 - fe80::40), and this one has none:\nfe80::1 - fe80::3\n");
    EXPECT_EQ(linkLocal.out, "");
    EXPECT_EQ(Lines(ReadFile(ids)).size(), before);  // nothing was asked
    const CRunResult zoned =
        Run({"NetScanner://fe80::1%lo - fe80::2?Type Of Scan=Resolve Addresses"});
    EXPECT_EQ(zoned.status, 0) << zoned.err;
}

}  // namespace
