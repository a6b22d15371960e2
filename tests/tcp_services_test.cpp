// Finger, WhoIs and Quote Of The Day as a user runs them with tarnwick-cli, against real
// servers behind inetd in a namespace of their own: fingerd (one of them a relay that forwards
// user@host), fortune as the Quote Of The Day service, and a whois service that answers from a
// file.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>

#include "foundation/socket_error_text.h"
#include "support/cli.h"
#include "support/service_host.h"
#include "support/text_files.h"

using namespace testsupport;

namespace {

constexpr char kRelay[] = "127.0.17.1";
constexpr char kTarget[] = "127.0.17.2";
// The same services on IPv6: a relay and a target, and a link-local address of the loopback.
constexpr char kRelay6[] = "fd00:17::1";
constexpr char kTarget6[] = "fd00:17::2";
constexpr char kLinkLocal[] = "fe80::17";

// Terminal text as the pane holds it.
std::string CrLf(const std::string& text) {
    std::string crlf;
    for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return crlf;
}

// The text after the three header lines of a log, trace or report.
std::string Body(const std::string& text) {
    const std::size_t end = text.find("\r\n\r\n");
    return end == std::string::npos ? std::string() : text.substr(end + 4);
}

class TcpServicesTest : public CServiceHostSuite<TcpServicesTest> {
public:
    static std::unique_ptr<CServiceHost> MakeHost() {
        auto host = std::make_unique<CServiceHost>(
            "tcp", std::vector<std::string>{kRelay, kTarget, kRelay6, kTarget6, kLinkLocal},
            "127.0.17.2 fingerhost\n127.0.17.1 relayhost\n"
            "fd00:17::2 fingerhost6\nfd00:17::1 relayhost6\n");
        const std::string dir = host->Folder();
        // Lines end with CR LF, LF or LF CR and hold characters of two and three bytes, so that
        // chunks (of the socket's choice) fall between the bytes of pairs and of characters.
        s_whoisAnswer.clear();
        s_whoisShown.clear();
        const char* const ends[] = {"\r\n", "\n", "\n\r"};
        for (int i = 0; s_whoisAnswer.size() < 400'000; ++i) {
            const std::string line = "domain-" + std::to_string(i) + ".example Gr\xC3\xBC\xC3\x9F" +
                                     "e \xE2\x82\xAC " + std::string(i % 61, '.');
            s_whoisAnswer += line + ends[i % 3];
            s_whoisShown += line + "\n";
        }
        const bool ready =
            host->Ok() && std::filesystem::create_directory(dir + "/alice") &&
            host->WriteFile("alice/.plan", "Down the rabbit hole.\n") &&
            host->AddUsers("alice:x:4242:4242:Alice Liddell,Room 7,555-0100,:" + dir +
                           "/alice:/bin/sh\n") &&
            host->WriteFile("whois-answer", s_whoisAnswer) &&
            // A whois service: the query line, then the answer from the file.
            host->WriteFile("whois.sh",
                            "IFS= read -r query\nprintf 'Query: %s\\r\\n' \"$(printf '%s' "
                            "\"$query\" | tr -d '\\r')\"\ncat " +
                                dir + "/whois-answer\n") &&
            // One that answers in two parts, the second once the test lets it go.
            host->WriteFile("whois-slow.sh",
                            "IFS= read -r query\nprintf 'part one\\r\\n'\n"
                            "i=0; while [ ! -e " +
                                dir +
                                "/release ] && [ $i -lt 200 ]; do sleep 0.05; "
                                "i=$((i+1)); done\nprintf 'part two\\r\\n'\n") &&
            // And one that never closes: it waits for the client to go.
            host->WriteFile("whois-open.sh",
                            "IFS= read -r query\nprintf 'hello\\r\\n'\nexec cat >/dev/null\n") &&
            host->StartInetd(
                std::string(kRelay) +
                    ":finger stream tcp nowait nobody /usr/sbin/tcpd "
                    "/usr/sbin/in.fingerd -f\n" +
                    kTarget +
                    ":finger stream tcp nowait nobody /usr/sbin/tcpd "
                    "/usr/sbin/in.fingerd -w\n" +
                    kRelay + ":qotd stream tcp nowait nobody /usr/games/fortune fortune -s\n" +
                    kRelay + ":4343 stream tcp nowait nobody /bin/sh sh " + dir + "/whois.sh\n" +
                    kRelay + ":4344 stream tcp nowait nobody /bin/sh sh " + dir +
                    "/whois-slow.sh\n" + kRelay + ":4345 stream tcp nowait nobody /bin/sh sh " +
                    dir + "/whois-open.sh\n" + Inetd6Lines(dir),
                "[fe80::17]%lo:17");
        return ready ? std::move(host) : nullptr;
    }

    // The IPv6 services: fingerd as relay and target, whois and fortune, as the IPv4 ones.
    static std::string Inetd6Lines(const std::string& dir) {
        const std::string relay = "[" + std::string(kRelay6) + "]";
        return relay +
               ":finger stream tcp6 nowait nobody /usr/sbin/tcpd /usr/sbin/in.fingerd -f\n"
               "[" +
               kTarget6 +
               "]:finger stream tcp6 nowait nobody /usr/sbin/tcpd /usr/sbin/in.fingerd -w\n" +
               relay + ":4343 stream tcp6 nowait nobody /bin/sh sh " + dir + "/whois.sh\n" + relay +
               ":qotd stream tcp6 nowait nobody /usr/games/fortune fortune -s\n[" + kLinkLocal +
               "%lo]:qotd stream tcp6 nowait nobody /usr/games/fortune fortune -s\n";
    }

protected:
    static inline std::string s_whoisAnswer;
    static inline std::string s_whoisShown;  // as the terminal shows it
};

constexpr char kAliceEntry[] = "Login: alice          \t\t\tName: Alice Liddell\n";
constexpr char kAlicePlan[] = "Plan:\nDown the rabbit hole.\n";

TEST_F(TcpServicesTest, FingerShowsTheUsersEntryAndLogsIt) {
    const CRunResult run = Run({"Finger://127.0.17.2?Query=alice"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find(kAliceEntry), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Office: Room 7, 555-0100\n"), std::string::npos) << run.out;
    EXPECT_TRUE(run.out.ends_with(kAlicePlan)) << run.out;
    EXPECT_EQ(Body(folders.ReadDataFile("Finger.log")),
              "Hostname: 127.0.17.2\r\nQuery: alice\r\nPort: 79\r\n\r\n" + CrLf(run.out));
}

TEST_F(TcpServicesTest, FingerByHostNameWithVerboseFormat) {
    folders.WriteSettings("[Finger]\nVerbose Format=dword:1\n");
    const CRunResult run = Run({"--trace-files", "Finger://fingerhost?Query=alice"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find(kAliceEntry), std::string::npos) << run.out;
    // On the wire: "/W " in front of the query.
    const std::string trace = Body(folders.ReadDataFile("Finger.trace"));
    EXPECT_EQ(trace.rfind("Message out: 10 bytes\r\n0x0001: 2F5720616C6963650D0A", 0), 0u) << trace;
    EXPECT_NE(trace.find("/W alice.."), std::string::npos) << trace;
}

TEST_F(TcpServicesTest, FingerThroughTheRelayReachesTheTarget) {
    folders.WriteSettings("[Finger]\nFireWall=sz:relayhost\n");
    const CRunResult run = Run({"--verbose", "Finger://127.0.17.2?Query=alice"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("Resolving relayhost\n"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Connecting to relayhost: 79\n"), std::string::npos) << run.err;
    // The banner comes from the target's fingerd only: the relay forwarded the request.
    EXPECT_NE(run.out.find("Welcome to "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(kAliceEntry), std::string::npos) << run.out;
    EXPECT_TRUE(run.out.ends_with(kAlicePlan)) << run.out;
    EXPECT_EQ(Body(folders.ReadDataFile("Finger.log"))
                  .rfind("Hostname: 127.0.17.2\r\nQuery: alice\r\nPort: 79\r\n"
                         "Firewall: relayhost\r\n\r\n",
                         0),
              0u);
}

TEST_F(TcpServicesTest, UnknownHostAndRefusedConnect) {
    const CRunResult unknown = Run({"Finger://nosuchhost.test?Query=alice"});
    EXPECT_EQ(unknown.status, 1);
    EXPECT_EQ(unknown.err, Terminal(FormatSocketError("WSAAsyncGetHostByName", 11001)) + "\n");
    EXPECT_EQ(unknown.out, "");
    const CRunResult refused = Run({"Finger://127.0.17.2:7?Query=alice"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err,
              "Windows Socket Error:\nThe function 'connect' returned error 10061 (Connection "
              "refused)\nPossible cause: The host does not support the requested function.\n");
}

TEST_F(TcpServicesTest, QuoteOfTheDayGoesDirectWhateverTheFingerRelay) {
    folders.WriteSettings("[Finger]\nFireWall=sz:127.0.17.9\n");
    const CRunResult run = Run({"--verbose", "Quote Of The Day://127.0.17.1"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("Connecting to 127.0.17.1: 17\n"), std::string::npos) << run.err;
    EXPECT_GT(run.out.size(), 10u);
    EXPECT_TRUE(run.out.ends_with("\n")) << run.out;
    EXPECT_NE(folders.ReadDataFile("QuoteOfDay.log").find("Hostname: 127.0.17.1\r\nPort: 17\r\n"),
              std::string::npos);
}

TEST_F(TcpServicesTest, WhoIsLongAnswerIsShownWhole) {
    const std::string report = folders.Config() + "-report.txt";
    const CRunResult run = Run({"--report", report, "WhoIs://127.0.17.1:4343?Query=example.test"});
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string expected = "Query: example.test\n" + s_whoisShown;
    EXPECT_EQ(run.out.size(), expected.size());
    EXPECT_TRUE(run.out == expected);
    const std::string shown = CrLf(expected);
    const std::string parameters =
        "Hostname: 127.0.17.1\r\nQuery: example.test\r\nPort: 4343\r\n\r\n";
    EXPECT_TRUE(Body(folders.ReadDataFile("WhoIs.log")) == parameters + shown);
    std::ifstream file(report, std::ios::binary);
    const std::string saved((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    EXPECT_EQ(saved.rfind("WhoIs - ", 0), 0u);
    EXPECT_TRUE(Body(saved) == parameters + shown);
    std::filesystem::remove(report);
}

TEST_F(TcpServicesTest, WhoIsAnswerIsShownAsItArrives) {
    const auto cli = s_host->StartCli(folders, {"WhoIs://127.0.17.1:4344?Query=x"}, "slow-output");
    auto shown = [&] { return s_host->ReadFile("slow-output"); };
    ASSERT_TRUE(WaitFor([&] { return shown() == "part one\n"; })) << shown();
    EXPECT_TRUE(cli->Running());
    ASSERT_TRUE(s_host->WriteFile("release", ""));
    EXPECT_TRUE(WaitFor([&] { return !cli->Running(); }));
    EXPECT_EQ(shown(), "part one\npart two\n");
    std::filesystem::remove(s_host->Folder() + "/release");
}

TEST_F(TcpServicesTest, AServerThatNeverClosesRunsUntilStop) {
    const auto cli = s_host->StartCli(folders, {"WhoIs://127.0.17.1:4345?Query=x"}, "open-output");
    auto shown = [&] { return s_host->ReadFile("open-output"); };
    ASSERT_TRUE(WaitFor([&] { return shown() == "hello\n"; })) << shown();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(cli->Running());
    // Ctrl+C is the Stop button: the run ends at once.
    ASSERT_EQ(kill(cli->Pid(), SIGINT), 0);
    EXPECT_TRUE(WaitFor([&] { return !cli->Running(); }, std::chrono::seconds(2)));
    EXPECT_EQ(shown(), "hello\n");
}

// An IPv6 address with a port takes brackets; without one it may stand bare. The log's
// parameters show the host part as the address, without brackets.
TEST_F(TcpServicesTest, FingerOverIPv6) {
    const struct {
        const char* typed;
        const char* hostname;
    } cases[] = {
        {"[fd00:17::2]:79", "fd00:17::2"}, {"[fd00:17::2]", "fd00:17::2"},
        {"fd00:17::2", "fd00:17::2"},      {"fd00:17:0:0::2", "fd00:17:0:0::2"},
        {"fingerhost6", "fingerhost6"},  // a name with an IPv6 address only
    };
    for (const auto& c : cases) {
        const CRunResult run =
            Run({"--verbose", "Finger://" + std::string(c.typed) + "?Query=alice"});
        EXPECT_EQ(run.status, 0) << c.typed << ": " << run.err;
        EXPECT_NE(run.err.find("Connecting to " + std::string(c.hostname) + ": 79\n"),
                  std::string::npos)
            << run.err;
        EXPECT_NE(run.out.find("Welcome to "), std::string::npos) << c.typed << ": " << run.out;
        EXPECT_NE(run.out.find(kAliceEntry), std::string::npos) << c.typed << ": " << run.out;
        EXPECT_TRUE(run.out.ends_with(kAlicePlan)) << c.typed << ": " << run.out;
        EXPECT_EQ(Body(folders.ReadDataFile("Finger.log")),
                  "Hostname: " + std::string(c.hostname) + "\r\nQuery: alice\r\nPort: 79\r\n\r\n" +
                      CrLf(run.out))
            << c.typed;
    }
}

// The request line carries the target as the relay must look it up: "alice@fd00:17::2", the
// address without brackets (a relay's finger takes the host after the last "@" as it is).
TEST_F(TcpServicesTest, FingerThroughARelayToAnIPv6Target) {
    for (const char* relay : {"relayhost6", "[fd00:17::1]", "fd00:17::1", "127.0.17.1"}) {
        folders.WriteSettings("[Finger]\nFireWall=sz:" + std::string(relay) + "\n");
        const CRunResult run =
            Run({"--verbose", "--trace-files", "Finger://[fd00:17::2]:79?Query=alice"});
        EXPECT_EQ(run.status, 0) << relay << ": " << run.err;
        EXPECT_NE(run.err.find("Connecting to " + std::string(relay) + ": 79\n"), std::string::npos)
            << run.err;
        // The banner comes from the target's fingerd only: the relay forwarded the request.
        EXPECT_NE(run.out.find("Welcome to "), std::string::npos) << relay << ": " << run.out;
        EXPECT_NE(run.out.find(kAliceEntry), std::string::npos) << relay << ": " << run.out;
        const std::string trace = Body(folders.ReadDataFile("Finger.trace"));
        // On the wire: "alice@fd00:17::2" and CR LF.
        EXPECT_EQ(trace.rfind("Message out: 18 bytes\r\n"
                              "0x0001: 616C6963654066643030 3A31373A3A320D0A",
                              0),
                  0u)
            << trace;
        EXPECT_EQ(Body(folders.ReadDataFile("Finger.log"))
                      .rfind("Hostname: fd00:17::2\r\nQuery: alice\r\nPort: 79\r\nFirewall: " +
                                 std::string(relay) + "\r\n\r\n",
                             0),
                  0u);
    }
}

TEST_F(TcpServicesTest, WhoIsOverIPv6) {
    const CRunResult run = Run({"WhoIs://[fd00:17::1]:4343?Query=example.test"});
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string expected = "Query: example.test\n" + s_whoisShown;
    EXPECT_EQ(run.out.size(), expected.size());
    EXPECT_TRUE(run.out == expected);
    EXPECT_TRUE(Body(folders.ReadDataFile("WhoIs.log")) ==
                "Hostname: fd00:17::1\r\nQuery: example.test\r\nPort: 4343\r\n\r\n" +
                    CrLf(expected));
}

// A link-local address needs its zone: the loopback's here.
TEST_F(TcpServicesTest, QuoteOfTheDayOverIPv6AndALinkLocalAddress) {
    for (const char* typed : {"fd00:17::1", "[fe80::17%lo]:17", "fe80::17%lo"}) {
        const CRunResult run = Run({"Quote Of The Day://" + std::string(typed)});
        EXPECT_EQ(run.status, 0) << typed << ": " << run.err;
        EXPECT_GT(run.out.size(), 10u) << typed;
        EXPECT_TRUE(run.out.ends_with("\n")) << typed << ": " << run.out;
    }
    EXPECT_NE(folders.ReadDataFile("QuoteOfDay.log").find("Hostname: fe80::17%lo\r\nPort: 17\r\n"),
              std::string::npos);
}

// A "[" without its "]" is no address: the whole text is looked up as a name and not found,
// as is an address with a zone this host has no link of. A closed port refuses as over IPv4.
TEST_F(TcpServicesTest, MalformedAndRefusedIPv6Hosts) {
    const std::string notFound = Terminal(FormatSocketError("WSAAsyncGetHostByName", 11001)) + "\n";
    for (const char* typed : {"[fd00:17::2", "[fd00:17::2:79", "fe80::17%nosuchlink"}) {
        const CRunResult run = Run({"Finger://" + std::string(typed) + "?Query=alice"});
        EXPECT_EQ(run.status, 1) << typed;
        EXPECT_EQ(run.err, notFound) << typed;
        EXPECT_EQ(run.out, "") << typed;
    }
    const CRunResult refused = Run({"Finger://[fd00:17::2]:7?Query=alice"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err,
              "Windows Socket Error:\nThe function 'connect' returned error 10061 (Connection "
              "refused)\nPossible cause: The host does not support the requested function.\n");
}

}  // namespace
