// Time as a user runs it with tarnwick-cli, against real servers in a namespace of their own:
// inetd's own time and daytime services, and chrony serving SNTP. The runs are made as the user
// nobody, who may not set the clock: no test ever sets this machine's clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "foundation/socket_error_text.h"
#include "support/cli.h"
#include "support/service_host.h"

using namespace testsupport;

namespace {

constexpr char kInetd[] = "127.0.17.1";
constexpr char kChrony[] = "127.0.17.123";
constexpr char kInetd6[] = "fd00:37::1";
constexpr char kChrony6[] = "fd00:37::123";
// A date and time in the long form: "Saturday, October 30, 1999 14:05:09".
constexpr char kLongDate[] =
    "[A-Z][a-z]+day, [A-Z][a-z]+ [0-9]{2}, [0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2}";

bool Matches(const std::string& text, const std::string& pattern) {
    return std::regex_match(text, std::regex(pattern));
}

// A failure's text as the terminal shows it.
std::string Terminal(std::string text) {
    for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;) text.replace(at, 2, "\n");
    return text;
}

class TimeServicesTest : public CServiceHostSuite<TimeServicesTest> {
public:
    static std::unique_ptr<CServiceHost> MakeHost() {
        auto host = std::make_unique<CServiceHost>(
            "time", std::vector<std::string>{kInetd, kChrony, kInetd6, kChrony6},
            "127.0.17.1 timehost\nfd00:37::1 timehost6\nfd00:37::123 ntphost6\n");
        const std::string inetd6 = "[" + std::string(kInetd6) + "]";
        const bool ready =
            host->Ok() &&
            host->StartInetd(std::string(kInetd) + ":daytime stream tcp nowait root internal\n" +
                                 kInetd + ":time stream tcp nowait root internal\n" + inetd6 +
                                 ":daytime stream tcp6 nowait root internal\n" + inetd6 +
                                 ":time stream tcp6 nowait root internal\n",
                             inetd6 + ":37") &&
            host->StartChrony(kChrony, kChrony6, "fd00:37::/64");
        return ready ? std::move(host) : nullptr;
    }
};

TEST_F(TimeServicesTest, DaytimeLine) {
    const CRunResult run = Run({"Time://timehost?Service=Daytime"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(Matches(run.out, "[A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9][0-9] [0-9:]{8} [0-9]{4}\n"))
        << run.out;
}

TEST_F(TimeServicesTest, TimeServerDateDeltaAndRoundTrip) {
    const CRunResult run = Run({"Time://127.0.17.1?Service=Time"});
    EXPECT_EQ(run.status, 0) << run.err;
    // The server is this machine's clock, so the delta is within a second.
    EXPECT_TRUE(Matches(run.out, std::string("Server Date & Time: ") + kLongDate +
                                     "\nDelta \\(Running (fast|slow)\\): 0 days, 00:00:0[01]\n"
                                     "Round Trip Time [0-9]+ ms\n"))
        << run.out;
}

TEST_F(TimeServicesTest, SntpEvaluationLines) {
    const std::string report = folders.Config() + "-report.txt";
    const CRunResult run = Run({"--report", report, "Time://127.0.17.123?Service=SNTP"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(Matches(
        run.out,
        std::string("Leap Indicator 0, NTP Version 1, Mode 4\n"
                    "Stratum Level 2 \\(Secondary reference\\)\n"
                    "Poll Interval -?[0-9]+ \\([0-9]+ seconds\\), "
                    "Precision -[0-9]+ \\([0-9]+\\.[0-9]{5} ms\\)\n"
                    "Root Delay [0-9]+\\.[0-9]{2} ms, Root Dispersion [0-9]+\\.[0-9]{2} ms\n"
                    "Reference Identifier 127\\.127\\.1\\.1\n"
                    "Time server clock was last synchronized on ") +
            kLongDate + "\n\nServer Date & Time: " + kLongDate +
            "\nDelta \\(Running (slow|Fast)\\): [0-9]+\\.[0-9]{3} ms\n"
            "Round Trip Time [0-9]+ ms\n"))
        << run.out;
    std::ifstream file(report, std::ios::binary);
    const std::string saved((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    EXPECT_NE(saved.find("\r\n\r\nTime Server: 127.0.17.123\r\nProtocol: SNTP Protocol\r\n"
                         "Synchronize Local Clock: No\r\n\r\nLeap Indicator 0"),
              std::string::npos)
        << saved;
    std::filesystem::remove(report);
}

// The run document's summary: the server's stratum, and an offset and round trip to the
// microsecond from the kernel's arrival stamp (on loopback well under a millisecond).
TEST_F(TimeServicesTest, SntpFiguresInTheRunDocument) {
    const CRunResult run = Run({"--format", "json", "Time://127.0.17.123?Service=SNTP"});
    EXPECT_EQ(run.status, 0) << run.err;
    const CRunResult checked = CheckMachineOutput(
        run.out, {"json", "--function", "Time", "--summary", "stratum=2", "--summary",
                  "server_time=\"20\\d\\d-.*Z\"", "--summary", "round_trip_ms=0\\.\\d+",
                  "--summary", "offset_ms=-?\\d+(\\.\\d+)?", "--end", "reason=\"finished\""});
    EXPECT_EQ(checked.status, 0) << checked.out << checked.err;
}

TEST_F(TimeServicesTest, SynchronizingWithoutTheRightToSetTheClock) {
    for (const char* parameters : {"Time://127.0.17.123?Service=SNTP?Synchronize Local Clock",
                                   "Time://127.0.17.1?Service=Time?Synchronize Local Clock=1"}) {
        const CRunResult run = Run({parameters});
        EXPECT_EQ(run.status, 1) << parameters;
        EXPECT_EQ(run.err, "Call to SetSystemTime Failed (1)\n") << parameters;
        EXPECT_NE(run.out.find("\nDelta (Running "), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("synchronized with time server"), std::string::npos) << run.out;
        EXPECT_NE(folders.ReadDataFile("Time.log").find("Synchronize Local Clock: Yes\r\n"),
                  std::string::npos);
    }
}

TEST_F(TimeServicesTest, AServerWithAPortIsLookedUpAsTyped) {
    const CRunResult run = Run({"Time://127.0.17.1:37?Service=Time"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, Terminal(FormatSocketError("WSAAsyncGetHostByName", 11001)) + "\n");
}

// The three services over IPv6, by address (bare or in brackets) and by a name with an IPv6
// address only; the parameter lines show the server as typed.
TEST_F(TimeServicesTest, AllThreeServicesOverIPv6) {
    const std::string daytime = "[A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9][0-9] [0-9:]{8} [0-9]{4}\n";
    const std::string time = std::string("Server Date & Time: ") + kLongDate +
                             "\nDelta \\(Running (fast|slow)\\): 0 days, 00:00:0[01]\n"
                             "Round Trip Time [0-9]+ ms\n";
    const std::string sntp = std::string(
                                 "(.|\n)*Reference Identifier 127\\.127\\.1\\.1\n(.|\n)*"
                                 "\nServer Date & Time: ") +
                             kLongDate +
                             "\nDelta \\(Running (slow|Fast)\\): [0-9]+\\.[0-9]{3} ms\n"
                             "Round Trip Time [0-9]+ ms\n";
    const struct {
        const char* server;
        const char* service;
        const std::string& pattern;
    } cases[] = {
        {"fd00:37::1", "Daytime", daytime}, {"[fd00:37::1]", "Daytime", daytime},
        {"timehost6", "Daytime", daytime},  {"fd00:37::1", "Time", time},
        {"timehost6", "Time", time},        {"fd00:37::123", "SNTP", sntp},
        {"[fd00:37::123]", "SNTP", sntp},   {"ntphost6", "SNTP", sntp},
    };
    for (const auto& c : cases) {
        const std::string parameters = "Time://" + std::string(c.server) + "?Service=" + c.service;
        const CRunResult run = Run({parameters});
        EXPECT_EQ(run.status, 0) << parameters << ": " << run.err;
        EXPECT_TRUE(Matches(run.out, c.pattern)) << parameters << ": " << run.out;
        EXPECT_NE(folders.ReadDataFile("Time.log")
                      .find("\r\nTime Server: " + std::string(c.server) +
                            "\r\nProtocol: " + c.service + " Protocol\r\n"),
                  std::string::npos)
            << parameters;
    }
}

// Nothing serves SNTP on that address: the port unreachable ends the run at once.
TEST_F(TimeServicesTest, SntpToAnIPv6AddressWithoutServer) {
    const CRunResult run = Run({"Time://fd00:37::1?Service=SNTP"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, Terminal(FormatSocketError("recvfrom", 10054)) + "\n");
}

}  // namespace
