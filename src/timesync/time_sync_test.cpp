/*
 * Runs the time client over real sockets against scripted servers on the protocols' own ports,
 * inside a private network namespace. A test starts a server, takes an engine from the fixture,
 * calls Go and turns the event loop until OnFinished has been counted; then it compares the pane,
 * the error code, the message boxes and the times the clock was asked to take. The clock stands
 * still, so offsets and differences come out exact. Pane, clock and message box outlive an engine,
 * so a test with several runs has to clear them or allow for what is left.
 */
#include "timesync/time_sync.h"

#include <gtest/gtest.h>
#include <netinet/tcp.h>

#include <cmath>
#include <regex>

#include "foundation/failure_codes.h"
#include "foundation/file_header.h"
#include "foundation/memory_outputs.h"
#include "foundation/socket_error_text.h"
#include "foundation/test_engine_scope.h"
#include "platform/event_loop.h"
#include "platform/test_recorder.h"
#include "platform/test_scripted_server.h"
#include "timesync/time_text.h"

using namespace platform;

namespace {

constexpr char kServer[] = "127.0.0.1";
// Added to a time since 1970 to get the value on the wire. For the fake clock that is 1000000000 +
// 2208988800 = 3208988800, which still fits 32 bits.
constexpr std::uint32_t k1970 = 2208988800u;

// A clock that stands still and keeps what would have been set.
class CFakeClock : public IClock {
public:
    // Since it does not advance, an SNTP request and its reply have the same local time, and the
    // round trip shown is 0 ms when the server holds the request for no time.
    CClockTime Now() const override { return now; }
    int SetTime(const CClockTime& time) override {
        // Kept before the result is given, so a refused setting is in the list as well.
        set.push_back(time);
        return setError;
    }
    CClockTime now{1'000'000'000, 0};
    int setError = 0;
    std::vector<CClockTime> set;
};

// Counts the ends of a run, which gives the tests something to wait for and shows a run that ended
// twice as 2.
class CTestTimeSync : public CTimeSync {
public:
    using CTimeSync::CTimeSync;
    void OnFinished() override { ++finished; }
    int finished = 0;
};

// Big-endian, as both protocols send it: the highest byte comes first, and 1 becomes 00 00 00 01.
std::string Bytes32(std::uint32_t value) {
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
            static_cast<char>(value >> 8), static_cast<char>(value)};
}

// An SNTP reply to a request: the request's transmit time echoed, the server's receive and
// transmit times `offset` seconds after it.
struct CSntpAnswer {
    // The top two bits are the leap indicator, the next three the version and the low three the
    // mode. The cases below vary this byte: 0xCC has leap indicator 3, 0x0D has mode 5.
    std::uint8_t header = 0x0C;  // LI 0, VN 1, mode 4
    std::uint8_t stratum = 2;
    double offset = 0.25;
    bool echo = true;
    // Must be four characters, none of them zero: it is copied as a C string, and another length
    // would change the size of the 48-byte reply.
    const char* referenceId = "\x7f\x7f\x01\x01";
    bool zeroTransmit = false;
    double held = 0;  // seconds from the receive time to the transmit time
    // The request must have at least 40 bytes, since substr throws beyond the end. The same
    // request gives the same reply, which lets a test build the expected text again afterwards.
    std::string For(std::string_view request) const {
        std::string reply(48, '\0');
        reply[0] = static_cast<char>(header);
        reply[1] = static_cast<char>(stratum);
        // Poll interval and precision are powers of two: 6 stands for 64 seconds, -18 for about 4
        // microseconds.
        reply[2] = 6;
        reply[3] = static_cast<char>(-18);
        reply.replace(12, 4, referenceId);
        // The reference time lies one poll interval, 64 seconds, before the fake clock.
        reply.replace(16, 4, Bytes32(1'000'000'000u - 64 + k1970));
        // The request's transmit time, bytes 40 to 47, goes to the originate time at 24. Without
        // the echo the zeros stay, and the client takes the reply for another request's.
        if (echo && request.size() == 48) reply.replace(24, 8, request.substr(40, 8));
        std::uint32_t seconds = Bytes32Value(request.substr(40, 4));
        const double fraction = Bytes32Value(request.substr(44, 4)) / 4294967296.0 + offset;
        // Rounding down keeps the fraction positive for a negative offset: -2.5 splits into -3
        // whole seconds and 0.5, so 1000000000 becomes 999999997.5.
        const double whole = std::floor(fraction);
        seconds += static_cast<std::int32_t>(whole);
        const auto part = static_cast<std::uint32_t>((fraction - whole) * 4294967296.0);
        reply.replace(32, 4, Bytes32(seconds));
        reply.replace(36, 4, Bytes32(part));
        const double transmit = part / 4294967296.0 + held;
        const double transmitWhole = std::floor(transmit);
        // Converted through a signed type, because a negative double has no defined conversion to
        // an unsigned one. With held at -2 the sum then wraps to two seconds before the receive
        // time.
        reply.replace(40, 4,
                      Bytes32(seconds + static_cast<std::uint32_t>(
                                            static_cast<std::int64_t>(transmitWhole))));
        reply.replace(
            44, 4, Bytes32(static_cast<std::uint32_t>((transmit - transmitWhole) * 4294967296.0)));
        // Comes last, so that it overrides the transmit time written above.
        if (zeroTransmit) reply.replace(40, 8, std::string(8, '\0'));
        return reply;
    }
    static std::uint32_t Bytes32Value(std::string_view bytes) {
        if (bytes.size() < 4) return 0;
        std::uint32_t value = 0;
        // The cast to an unsigned byte stops a character above 0x7F from being sign-extended over
        // the bytes already gathered.
        for (char c : bytes) value = value << 8 | static_cast<std::uint8_t>(c);
        return value;
    }
};

// Receives one request; answers with the replies the script makes of it.
using CSntpScript =
    std::function<void(int fd, const std::string& request, const sockaddr_in& from)>;
// Serves a single request and runs the script once, so each run of an engine needs a server of its
// own.
std::unique_ptr<CScriptedServer> SntpServer(CSntpScript script) {
    return std::make_unique<CScriptedServer>(SOCK_DGRAM, kServer, 123, [script](int fd) {
        if (!WaitReadable(fd)) return;
        char buffer[512];
        sockaddr_in from{};
        socklen_t length = sizeof from;
        const ssize_t n =
            ::recvfrom(fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &length);
        if (n > 0) script(fd, std::string(buffer, static_cast<std::size_t>(n)), from);
    });
}

void SendTo(int fd, const std::string& bytes, const sockaddr_in& to) {
    ::sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
}

class TimeSyncTest : public ::testing::Test {
protected:
    // The time protocols have fixed ports, so the tests run their servers on 127.0.0.1 of a
    // private network namespace; they need root and are skipped without it.
    void InPrivateNetwork(const std::function<void()>& body) {
        const bool ran = RunInPrivateNetwork([&] {
            m_loop = std::make_unique<CEventLoop>();
            body();
            // The engine goes before the loop it refers to, and both go while the private network
            // is still there.
            m_engine.reset();
            m_loop.reset();
        });
        if (!ran) GTEST_SKIP() << "needs a network namespace of its own";
    }
    // The engine is made inside the private network, where its sockets must live.
    CTestTimeSync& Engine(int protocol, bool synchronize = false) {
        // The assignment destroys the engine of the call before, so a reference from an earlier
        // call must not be used any more. The new one starts with finished at 0.
        m_engine = std::make_unique<CTestTimeSync>(*m_loop, clock);
        m_engine->SetOutputPane(&pane);
        m_engine->SetStatusWindow(&status);
        m_engine->SetTimeServer(kServer);
        m_engine->SetTimeProtocol(protocol);
        m_engine->SetSynchronize(synchronize);
        return *m_engine;
    }
    bool RunToEnd(CTestTimeSync& engine) {
        // Eight seconds leave room for the five-second reply timeout of a quiet run; a run that
        // hangs gives false.
        return RunUntil(
            *m_loop, [&] { return engine.finished > 0; }, std::chrono::seconds(8));
    }
    CEngineTestScope scope{"tarnwick-time-"};
    // Clock, pane and status line are declared before the loop and the engine, so they are
    // destroyed after them and the engine's pointers stay good.
    CFakeClock clock;
    CMemoryTextPane pane;
    CMemoryTextLine status;
    std::unique_ptr<CEventLoop> m_loop;
    std::unique_ptr<CTestTimeSync> m_engine;
};

// Sends the answer without reading anything, as the protocol has no request. The client's run ends
// with the close that follows.
std::unique_ptr<CScriptedServer> TimeServer(std::string answer) {
    return std::make_unique<CScriptedServer>(SOCK_STREAM, kServer, 37,
                                             [answer](int fd) { SendAll(fd, answer); });
}

// Positive serverAhead means the local clock is slow. No difference at all is worded as running
// fast.
TEST_F(TimeSyncTest, TimeProtocolDeltaLines) {
    InPrivateNetwork([&] {
        struct SCase {
            int serverAhead;  // seconds the server's clock is ahead of the local one
            const char* delta;
        };
        const SCase cases[] = {
            {-3, "Delta (Running fast): 0 days, 00:00:03\r\n"},
            {2, "Delta (Running slow): 0 days, 00:00:02\r\n"},
            {0, "Delta (Running fast): 0 days, 00:00:00\r\n"},
        };
        for (const SCase& c : cases) {
            const std::int64_t serverTime = clock.now.seconds + c.serverAhead;
            auto server = TimeServer(Bytes32(static_cast<std::uint32_t>(serverTime + k1970)));
            CTestTimeSync& engine = Engine(CTimeSync::kTime);
            // The pane is shared by the three cases, and the comparison starts at its first
            // character, so the text of the case before must go.
            engine.Reset();
            engine.Go();
            ASSERT_TRUE(RunToEnd(engine));
            const std::string expected =
                "Server Date & Time: " + FormatLongDateTime(serverTime) + "\r\n" + c.delta;
            // The lines up to the difference are exact; the round trip is real time, so a pattern
            // checks it.
            EXPECT_EQ(pane.Text().substr(0, expected.size()), expected);
            EXPECT_TRUE(std::regex_match(pane.Text().substr(expected.size()),
                                         std::regex("Round Trip Time [0-9]+ ms\r\n")))
                << pane.Text();
            EXPECT_EQ(engine.GetLastErrorCode(), 0);
        }
        EXPECT_TRUE(clock.set.empty());
        EXPECT_TRUE(scope.box.texts.empty());
    });
}

// Holds each byte back behind a gate, to show that a partial answer is kept across reads and
// displays nothing.
TEST_F(TimeSyncTest, TimeAnswerInChunksOfOneByteIsCollected) {
    InPrivateNetwork([&] {
        const std::string answer = Bytes32(static_cast<std::uint32_t>(clock.now.seconds + k1970));
        CGate gates[4];
        CScriptedServer server(SOCK_STREAM, kServer, 37, [&](int fd) {
            // Without this, TCP may hold a small segment back and join bytes that are meant to
            // arrive alone.
            const int on = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
            for (int i = 0; i < 4; ++i) {
                if (!gates[i].Wait()) return;
                SendAll(fd, answer.substr(i, 1));
            }
        });
        CTestTimeSync& engine = Engine(CTimeSync::kTime);
        // The trace is how the test sees that a byte has arrived, because the pane does not change
        // before the fourth.
        engine.OpenTraceFile(true, "Time", "Time.trace");
        engine.Go();
        auto chunks = [&] {
            const std::string trace = scope.ReadFile("Time.trace");
            int count = 0;
            for (auto at = trace.find("Message in: 1 bytes"); at != std::string::npos;
                 at = trace.find("Message in: 1 bytes", at + 1)) {
                ++count;
            }
            return count;
        };
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(pane.Text(), "");  // nothing until the fourth byte
            gates[i].Open();
            // The next gate opens after this chunk is in the trace, so no read can take two bytes
            // at once.
            ASSERT_TRUE(RunUntil(*m_loop, [&] { return chunks() == i + 1; }));
        }
        ASSERT_TRUE(RunToEnd(engine));
        EXPECT_EQ(pane.Text().rfind("Server Date & Time: " + FormatLongDateTime(clock.now.seconds) +
                                        "\r\nDelta (Running fast): 0 days, 00:00:00\r\n",
                                    0),
                  0u)
            << pane.Text();
    });
}

// Shorter than four bytes, or zero (a server with no time to give): no time, and no clock set.
TEST_F(TimeSyncTest, TimeAnswersWithoutATimeAreCorrupted) {
    InPrivateNetwork([&] {
        for (const std::string& answer :
             {std::string(), std::string("\x01"), std::string("\x01\x02\x03"), std::string(4, '\0'),
              std::string(5, '\0')}) {
            auto server = TimeServer(answer);
            // Synchronizing is on, or the check that no time was set would prove nothing.
            CTestTimeSync& engine = Engine(CTimeSync::kTime, true);
            engine.Go();
            ASSERT_TRUE(RunToEnd(engine));
            // Equality also shows that the message is written once: an answer of zero is reported
            // when it is read, and the close must not report it again.
            EXPECT_EQ(pane.Text(), "Received a corrupted response from time server\r\n");
            EXPECT_EQ(engine.GetLastErrorCode(), failure_code::time_sync::kNoTimeAnswer);
            pane.Clear();
        }
        EXPECT_TRUE(clock.set.empty());
    });
}

TEST_F(TimeSyncTest, TimeSetsTheClockWithTheLocalMillisecond) {
    InPrivateNetwork([&] {
        // A Time answer has whole seconds, so the 345 ms of the local clock must come back in the
        // time that is set.
        clock.now.milliseconds = 345;
        const std::int64_t serverTime = clock.now.seconds + 2;
        auto server = TimeServer(Bytes32(static_cast<std::uint32_t>(serverTime + k1970)));
        CTestTimeSync& engine = Engine(CTimeSync::kTime, true);
        engine.Go();
        ASSERT_TRUE(RunToEnd(engine));
        ASSERT_EQ(clock.set.size(), 1u);
        EXPECT_EQ(clock.set[0], (CClockTime{serverTime, 345}));
        EXPECT_TRUE(
            pane.Text().ends_with(" ms\r\n\r\nLocal clock synchronized with time server\r\n"))
            << pane.Text();

        // Without the right to set the clock: the failure with the platform's code, and the
        // run still ends with the server's close.
        clock.setError = 1;
        // The old server must release port 37 first: a plain assignment would build the new one
        // while the old one still holds it.
        server.reset();
        server = TimeServer(Bytes32(static_cast<std::uint32_t>(serverTime + k1970)));
        CTestTimeSync& second = Engine(CTimeSync::kTime, true);
        second.Reset();
        second.Go();
        ASSERT_TRUE(RunToEnd(second));
        EXPECT_EQ(scope.box.texts, std::vector<std::string>{"Call to SetSystemTime Failed (1)"});
        // The code for a failed setting after a Time answer; the SNTP test expects 13 for the same
        // failure.
        EXPECT_EQ(second.GetLastErrorCode(), 12);
        EXPECT_EQ(pane.Text().find("synchronized"), std::string::npos);
        EXPECT_EQ(second.finished, 1);
    });
}

TEST_F(TimeSyncTest, DaytimeTextIsShownAndNeverSetsTheClock) {
    InPrivateNetwork([&] {
        // The text has 24 characters, which with the two line-end bytes makes the 26 in the status
        // line. The line end arrives as LF CR and is shown as CR LF.
        CScriptedServer server(SOCK_STREAM, kServer, 13,
                               [](int fd) { SendAll(fd, "Sat Oct 30 14:05:09 1999\n\r"); });
        CTestTimeSync& engine = Engine(CTimeSync::kDaytime, true);
        engine.OpenLogFile(true, "Time", "Time.log");
        scope.StartProgramTrace();
        engine.Go();
        ASSERT_TRUE(RunToEnd(engine));
        // OnGetHostByName is not in the path, because a numeric address needs no look-up callback.
        EXPECT_EQ(
            scope.ProgramTraceLines(),
            (std::vector<std::string>{
                "CTimeSync::Go()", "CTimeSync::OpenSocket()", "CTimeSync::OnSelect()",
                "CTimeSync::ProcessStreamSocketReply()", "RichEditOut()", "CTimeSync::Cancel()"}));
        EXPECT_EQ(pane.Text(), "Sat Oct 30 14:05:09 1999\r\n");
        EXPECT_EQ(status.Text(), "Receiving data ... 26 bytes");
        EXPECT_TRUE(clock.set.empty());
        EXPECT_TRUE(scope.ReadFile("Time.log")
                        .ends_with("Time Server: 127.0.0.1\r\nProtocol: Daytime Protocol\r\n"
                                   "Synchronize Local Clock: Yes\r\n\r\n"
                                   "Sat Oct 30 14:05:09 1999\r\n"));
    });
}

// With the clock standing still, the receive and transmit times both lie c.offset from the local
// time, so the computed offset is their mean, c.offset itself, and the clock is set to 1000000000
// plus it.
TEST_F(TimeSyncTest, SntpReplyIsEvaluatedAndSetsTheClock) {
    InPrivateNetwork([&] {
        struct SCase {
            double offset;
            const char* delta;
            CClockTime set;
        };
        const SCase cases[] = {
            {0.25, "Delta (Running slow): 250.000 ms\r\n", {1'000'000'000, 250}},
            {-2.5, "Delta (Running Fast): 2.500000 seconds\r\n", {999'999'997, 500}},
        };
        for (const SCase& c : cases) {
            std::string request;
            auto server = SntpServer([&](int fd, const std::string& got, const sockaddr_in& from) {
                request = got;
                SendTo(fd, CSntpAnswer{.offset = c.offset}.For(got), from);
            });
            CTestTimeSync& engine = Engine(CTimeSync::kSntp, true);
            engine.Go();
            ASSERT_TRUE(RunToEnd(engine));
            // The script writes to request, so the server is ended before the test reads it.
            server.reset();
            // The request: version 1, client mode, the local clock as transmit time.
            ASSERT_EQ(request.size(), 48u);
            EXPECT_EQ(request[0], 0x0B);
            EXPECT_EQ(request.substr(40), Bytes32(1'000'000'000u + k1970) + std::string(4, '\0'));
            // Gives the bytes the server sent, and so the description expected from them.
            const std::string reply = CSntpAnswer{.offset = c.offset}.For(request);
            const CSntpReply parsed = *ParseSntpReply(
                std::span(reinterpret_cast<const std::uint8_t*>(reply.data()), reply.size()));
            const std::string expected =
                DescribeSntpReply(parsed) + "Server Date & Time: " +
                FormatLongDateTime(static_cast<std::int64_t>(parsed.transmit.Since1970())) +
                "\r\n" + c.delta + "Round Trip Time 0 ms\r\n" +
                "\r\nLocal clock synchronized with time server\r\n";
            EXPECT_EQ(pane.Text(), expected);
            ASSERT_EQ(clock.set.size(), 1u);
            EXPECT_EQ(clock.set[0], c.set);
            clock.set.clear();
            pane.Clear();
        }
    });
}

// Each case changes one or two things in an otherwise good reply. These replies come from the
// right address, and nearly all echo the request, so it is their content that decides what is
// shown.
TEST_F(TimeSyncTest, SntpRepliesThatAreNotAnswersOfTheRun) {
    InPrivateNetwork([&] {
        struct SCase {
            const char* name;
            CSntpAnswer answer;
            std::size_t extra;  // bytes appended (an authenticator)
            std::string shown;
        };
        const std::string corrupted = "Received a corrupted response from time server\r\n";
        const SCase cases[] = {
            {"68 bytes", {}, 20, corrupted},
            // Replies that are no time: the clock would be set years away from them.
            {"zero transmit time", {.zeroTransmit = true}, 0, corrupted},
            {"kiss-o'-death RATE", {.stratum = 0, .referenceId = "RATE"}, 0, corrupted},
            {"stratum 0, zero transmit", {.stratum = 0, .zeroTransmit = true}, 0, corrupted},
            {"mode 3 (a client's request)", {.header = 0x0B}, 0, corrupted},
            {"mode 0", {.header = 0x08}, 0, corrupted},
            {"mode 6 (control)", {.header = 0x0E}, 0, corrupted},
            // Times no real answer has: the round trip would come out at minus five years, at
            // two seconds where the request waited a few milliseconds, or from a server that
            // sent its reply before it had the request.
            {"transmit five years after receive", {.held = 157680000.0}, 0, corrupted},
            {"transmit two seconds before receive", {.held = -2.0}, 0, corrupted},
            {"mode 5 (broadcast) is a time",
             {.header = 0x0D},
             0,
             "\r\nLocal clock synchronized with time server\r\n"},
            {"unsynchronized",
             {.header = 0xCC},
             0,
             "LI=3, This server is not properly synchronized\r\nSynchronize procedure "
             "aborted!\r\n"},
        };
        // The Time function, and the keep-alive's quiet attempt, which also sets the clock.
        for (const bool quiet : {false, true}) {
            for (const SCase& c : cases) {
                auto server =
                    SntpServer([&](int fd, const std::string& got, const sockaddr_in& from) {
                        SendTo(fd, c.answer.For(got) + std::string(c.extra, '\x55'), from);
                    });
                CTestTimeSync& engine = Engine(CTimeSync::kSntp, true);
                engine.SetQuiet(quiet);
                engine.Go();
                ASSERT_TRUE(RunToEnd(engine)) << c.name;
                // The success line has "synchronized with"; the text for leap indicator 3 has
                // "synchronized" too, but not followed by "with".
                const bool time = c.shown.find("synchronized with") != std::string::npos;
                if (c.shown == corrupted) {
                    EXPECT_EQ(pane.Text(), c.shown) << c.name;
                } else {
                    EXPECT_TRUE(pane.Text().ends_with(c.shown)) << c.name << ": " << pane.Text();
                }
                EXPECT_EQ(clock.set.size(), time ? 1u : 0u) << c.name;
                // An unsynchronized server gives 0: its reply was valid, and leaving the clock
                // alone is no failure of the run.
                EXPECT_EQ(engine.GetLastErrorCode(),
                          c.shown == corrupted ? failure_code::time_sync::kNoTimeAnswer : 0)
                    << c.name;
                clock.set.clear();
                pane.Clear();
            }
        }
    });
}

TEST_F(TimeSyncTest, SntpDatagramsFromStrangersOrForOtherRequestsAreDropped) {
    InPrivateNetwork([&] {
        // The stratum marks the sender, so the pane tells which datagram was accepted: 5 from
        // another port, 6 without the echo, 7 the true answer.
        auto server = SntpServer([](int fd, const std::string& got, const sockaddr_in& from) {
            // From another port of the same host, then with a foreign originate time, then the
            // answer itself.
            CScriptedServer other(SOCK_DGRAM, kServer, 0, [&](int otherFd) {
                SendTo(otherFd, CSntpAnswer{.stratum = 5}.For(got), from);
            });
            SendTo(fd, CSntpAnswer{.stratum = 6, .echo = false}.For(got), from);
            SendTo(fd, CSntpAnswer{.stratum = 7}.For(got), from);
        });
        CTestTimeSync& engine = Engine(CTimeSync::kSntp);
        // Quiet mode bounds the wait: if the true answer were dropped as well, the run would end
        // after five seconds.
        engine.SetQuiet(true);
        engine.Go();
        ASSERT_TRUE(RunToEnd(engine));
        EXPECT_NE(pane.Text().find("Stratum Level 7"), std::string::npos) << pane.Text();
        EXPECT_EQ(pane.Text().find("Stratum Level 5"), std::string::npos);
        EXPECT_EQ(pane.Text().find("Stratum Level 6"), std::string::npos);
    });
}

TEST_F(TimeSyncTest, LostSntpReplyEndsAfterFiveSecondsOnlyInQuietMode) {
    InPrivateNetwork([&] {
        // Keeps the server's script waiting and with it the socket open. On a closed port the run
        // would end at once as unreachable and not reach its timeout.
        CGate done;
        CScriptedServer silent(SOCK_DGRAM, kServer, 123, [&](int) { done.Wait(); });
        // Made by hand, because the fixture holds one engine and this test runs two on the same
        // loop. It has no pane, so its text is checked in the log.
        CTestTimeSync quiet(*m_loop, clock);
        quiet.SetTimeServer(kServer);
        quiet.SetTimeProtocol(CTimeSync::kSntp);
        quiet.SetQuiet(true);
        quiet.OpenLogFile(true, "KeepAlive", "KeepAlive.log");
        CTestTimeSync& loud = Engine(CTimeSync::kSntp);
        const auto start = std::chrono::steady_clock::now();
        quiet.Go();
        loud.Go();
        ASSERT_TRUE(RunUntil(
            *m_loop, [&] { return quiet.finished > 0; }, std::chrono::seconds(8)));
        // A little less than the 5000 ms of the timer, to allow for rounding between the two
        // clocks.
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(4900));
        EXPECT_EQ(quiet.GetLastErrorCode(), failure_code::time_sync::kNoReply);
        EXPECT_TRUE(scope.ReadFile("KeepAlive.log")
                        .ends_with("Synchronize Local Clock: No\r\n\r\n"
                                   "Timeout while waiting for response from time server"));
        EXPECT_TRUE(loud.IsRunning());  // without the quiet flag a run waits until Stop
        loud.Cancel();
        EXPECT_EQ(loud.finished, 1);
        // Lets the server's script return before the server is destroyed at the end of this block.
        done.Open();
    });
}

// Nothing listens on the SNTP port: the port unreachable ends the run at once with the receive's
// failure, in the Time function and in the keep-alive's quiet attempt.
TEST_F(TimeSyncTest, SntpPortUnreachableEndsTheRunAtOnce) {
    InPrivateNetwork([&] {
        const std::string reset = FormatSocketError("recvfrom", 10054);
        for (const bool quiet : {false, true}) {
            CTestTimeSync& engine = Engine(CTimeSync::kSntp, true);
            engine.SetQuiet(quiet);
            engine.OpenLogFile(true, "Time", "Time.log");
            const auto start = std::chrono::steady_clock::now();
            engine.Go();
            ASSERT_TRUE(RunToEnd(engine));
            // Below the five seconds of the quiet timer, so the end cannot have come from the
            // timeout.
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
            EXPECT_EQ(engine.GetLastErrorCode(), 11);
            // The same text goes to a message box or, in quiet mode, to the log, never to both
            // places unnoticed: the box list must be empty when quiet.
            EXPECT_EQ(scope.box.texts,
                      quiet ? std::vector<std::string>{} : std::vector<std::string>{reset});
            if (quiet) {
                EXPECT_TRUE(scope.ReadFile("Time.log").ends_with(reset + "\r\n"));
            }
            scope.box.texts.clear();
        }
        EXPECT_TRUE(clock.set.empty());
    });
}

TEST_F(TimeSyncTest, SntpClockFailureAndRefusedConnect) {
    InPrivateNetwork([&] {
        clock.setError = 1;
        auto server = SntpServer([](int fd, const std::string& got, const sockaddr_in& from) {
            SendTo(fd, CSntpAnswer{}.For(got), from);
        });
        CTestTimeSync& engine = Engine(CTimeSync::kSntp, true);
        engine.Go();
        ASSERT_TRUE(RunToEnd(engine));
        EXPECT_EQ(scope.box.texts, std::vector<std::string>{"Call to SetSystemTime Failed (1)"});
        EXPECT_EQ(engine.GetLastErrorCode(), 13);

        // Nothing listens on the Time port.
        CTestTimeSync& refused = Engine(CTimeSync::kTime);
        refused.Reset();
        refused.Go();
        ASSERT_TRUE(RunToEnd(refused));
        // The box list still has the clock failure from the first run, so the refused connect is
        // the second entry.
        ASSERT_EQ(scope.box.texts.size(), 2u);
        EXPECT_EQ(scope.box.texts[1], FormatSocketError("connect", 10061));
        EXPECT_EQ(refused.GetLastErrorCode(), 7);
        // Drops the first line on both sides, so a difference there does not matter. What remains
        // must match to the end, which shows that the refused run added no text after its
        // parameters.
        auto body = [](const std::string& text) { return text.substr(text.find("\r\n") + 2); };
        EXPECT_EQ(body(refused.GetReportText()),
                  body(MakeReportHeader("Time")) +
                      "Time Server: 127.0.0.1\r\nProtocol: Time Protocol\r\n"
                      "Synchronize Local Clock: No\r\n\r\n");
    });
}

}  // namespace
