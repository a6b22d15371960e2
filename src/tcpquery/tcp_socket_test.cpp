/*
 * Runs the engine against small servers on a loopback address and checks what each side saw. The
 * fixture joins the engine to an in-memory pane and status line; a test sets the host and port,
 * starts a run and then turns the event loop until the run finishes or an expected text appears.
 * Servers either give a fixed answer or follow a script, which lets tests hold back chunks, keep a
 * connection open or reset it. Expected failures are compared by Winsock error number and by the
 * engine's own last error code.
 */
#include "tcpquery/tcp_socket.h"

#include <gtest/gtest.h>

#include <atomic>

#include "foundation/dump_bytes.h"
#include "foundation/file_header.h"
#include "foundation/memory_outputs.h"
#include "foundation/socket_error_text.h"
#include "foundation/test_engine_scope.h"
#include "platform/event_loop.h"
#include "platform/test_recorder.h"
#include "platform/test_scripted_server.h"

using namespace platform;

namespace {

// The servers of these tests listen on the loopback block the test kit may use.
constexpr char kServer[] = "127.0.17.20";

// Counts the ends of runs, so tests can wait for an end and also notice a second OnFinished for
// the same run. The count carries over from one run to the next.
class CTestTCPSocket : public CTCPSocket {
public:
    using CTCPSocket::CTCPSocket;
    void OnFinished() override { ++finished; }
    int finished = 0;
};

class TCPSocketTest : public ::testing::Test {
protected:
    TCPSocketTest() {
        engine.SetOutputPane(&pane);
        engine.SetStatusWindow(&status);
        engine.SetTitle("Finger");
    }
    // Returns while the run is still open: the notifications that carry it forward are handled
    // only when the test turns the loop.
    void Run(const std::string& host, std::uint16_t port) {
        engine.SetHostName(host);
        engine.SetPort(port);
        engine.Reset();
        engine.Go();
    }
    // False after ten seconds without an end. It returns at once if an earlier run was already
    // counted, so a test with several runs sets finished back to 0 or waits for a higher count.
    bool RunToEnd() {
        return RunUntil(
            loop, [&] { return engine.finished > 0; }, std::chrono::seconds(10));
    }

    // Members are destroyed in reverse order: the engine goes first, while the loop, pane and
    // status line it refers to still exist, and the scope goes last.
    CEngineTestScope scope{"tarnwick-tcp-"};
    CEventLoop loop;
    CMemoryTextPane pane;
    CMemoryTextLine status;
    CTestTCPSocket engine{loop};
};

TEST_F(TCPSocketTest, RequestLineDirectAndThroughTheRelay) {
    struct SCase {
        const char* query;
        bool relay;
        const char* request;
    };
    const SCase cases[] = {
        {"user", false, "user\r\n"},
        {"user", true, "user@target.example\r\n"},  // to the relay's port, the target appended
        {"", false, "\r\n"},
        {"/W alice", true, "/W alice@target.example\r\n"},
    };
    for (const SCase& c : cases) {
        CRequestServer server(kServer, "answer\r\n");
        // The engine is reused for every case, so the count, the query and the relay are all set
        // anew; an empty firewall turns the relay of the case before off.
        engine.finished = 0;
        engine.SetQuery(c.query);
        engine.SetFirewall(c.relay ? kServer : "");
        // With a relay the same server plays the relay, and target.example is only text in the
        // request: the engine looks up the relay's address instead.
        Run(c.relay ? "target.example" : kServer, server.Port());
        ASSERT_TRUE(RunToEnd()) << c.query;
        EXPECT_EQ(server.Request(), c.request);
        EXPECT_EQ(engine.finished, 1);
        EXPECT_EQ(engine.GetLastErrorCode(), 0);
        EXPECT_TRUE(scope.box.texts.empty());
    }
}

TEST_F(TCPSocketTest, StatusTextsAndProgramTraceOfARun) {
    CRequestServer server(kServer, "line1\nline2\r\n");
    engine.SetQuery("q");
    scope.StartProgramTrace();
    Run(kServer, server.Port());
    ASSERT_TRUE(RunToEnd());
    // The traced operations, each in the order of its first call.
    EXPECT_EQ(
        scope.ProgramTraceLines(),
        (std::vector<std::string>{
            "CTCPSocket::Reset()", "CTCPSocket::Go()", "CTCPSocket::OpenSocket()",
            "CTCPSocket::OnSelect()", "CTCPSocket::SendInquiry()",
            "CTCPSocket::ProcessStreamSocketReply()", "RichEditOut()", "CTCPSocket::Cancel()"}));
    const std::string port = std::to_string(server.Port());
    const std::vector<std::string> expected = {
        "Resolving 127.0.17.20",
        "Creating stream socket",
        "Start assynchronous select",
        "Connecting to 127.0.17.20: " + port,
        "Connected to 127.0.17.20: " + port,
        "Receiving data ... 14 bytes",
    };
    // The byte count is that of the shown text, not of the bytes received: the answer has 13
    // bytes, and its lone LF is shown as CR LF, which makes 14.
    EXPECT_EQ(status.History(), expected);
    EXPECT_EQ(pane.Text(), "line1\r\nline2\r\n");
}

// The answer comes in parts that the test lets go one at a time, so each is a chunk of its own;
// a CR LF pair split between two of them is still one line end, and a zero byte cuts its run
// off into the next chunk.
TEST_F(TCPSocketTest, ChunksAreShownAsTheyArriveByTheLineEndRule) {
    using namespace std::string_literals;
    // The s suffix keeps the zero byte inside the third part; a plain literal would end there. The
    // fourth part starts with the rest of the cut-off run, so "den" stays hidden, and its LF CR
    // gives one line end. The last part holds CR, CR LF and LF, which are three line ends.
    const std::vector<std::string> parts = {"line1\nline2\r\n", "a\r", "\nb\0hid"s, "den\n\rc",
                                            "\r\r\n\n"};
    // Declared before the server, so the gates still exist while the server is being destroyed.
    std::vector<std::unique_ptr<CGate>> gates;
    for (std::size_t i = 0; i < parts.size(); ++i) gates.push_back(std::make_unique<CGate>());
    CScriptedServer server(SOCK_STREAM, kServer, 0, [&](int fd) {
        // The request is read before the answer starts, because closing a TCP socket with unread
        // data can reset the connection instead of ending it normally.
        ReadLine(fd);
        for (std::size_t i = 0; i < parts.size(); ++i) {
            if (!gates[i]->Wait()) return;
            SendAll(fd, parts[i]);
        }
    });
    Run(kServer, server.Port());
    const std::vector<std::string> shown = {
        "line1\r\nline2\r\n", "line1\r\nline2\r\na\r\n", "line1\r\nline2\r\na\r\nb",
        "line1\r\nline2\r\na\r\nb\r\nc", "line1\r\nline2\r\na\r\nb\r\nc\r\n\r\n\r\n"};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        gates[i]->Open();
        // The next gate opens only after this part is in the pane, so two parts cannot merge into
        // one receive.
        EXPECT_TRUE(RunUntil(loop, [&] { return pane.Text() == shown[i]; })) << pane.Text();
        EXPECT_TRUE(engine.IsRunning());
    }
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(pane.Text(), shown.back());
    // The parts add up to 31 bytes, but the shown text has 27: the hidden bytes do not count, and
    // line ends count as they are shown.
    EXPECT_EQ(status.Text(),
              "Receiving data ... " + std::to_string(shown.back().size()) + " bytes");
}

TEST_F(TCPSocketTest, MegabytesAndVeryLongLinesAreShownWhole) {
    // Lines end with a lone LF, so the text shown does not depend on where the chunks fall.
    std::string answer, shown;
    for (int i = 0; answer.size() < 3'000'000; ++i) {
        const std::string line = "line " + std::to_string(i) + std::string(i % 97, 'x');
        answer += line + "\n";
        shown += line + "\r\n";
    }
    // Longer than four 64 KiB blocks, so it needs several receives. It has no line end, and none
    // may be added to the text shown.
    const std::string longLine(300'000, 'y');
    answer += longLine;
    shown += longLine;
    CRequestServer server(kServer, answer);
    Run(kServer, server.Port());
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(pane.Text().size(), shown.size());
    // Compared inside EXPECT_TRUE so that a mismatch does not print megabytes of text; the sizes
    // are checked separately above.
    EXPECT_TRUE(pane.Text() == shown);
    EXPECT_EQ(status.Text(), "Receiving data ... " + std::to_string(shown.size()) + " bytes");
}

TEST_F(TCPSocketTest, RefusedConnectShowsTheConnectTextOnce) {
    CRefusingPort refusing(kServer);
    ASSERT_NE(refusing.Port(), 0);
    Run(kServer, refusing.Port());
    ASSERT_TRUE(RunToEnd());
    ASSERT_EQ(scope.box.texts.size(), 1u);
    // 10061 is WSAECONNREFUSED. The text names "connect" even though the engine may learn of the
    // refusal from a notification rather than from the call.
    EXPECT_EQ(scope.box.texts[0], FormatSocketError("connect", 10061));
    EXPECT_EQ(scope.box.icons[0], EMessageIcon::Exclamation);
    EXPECT_EQ(engine.GetLastErrorCode(), 7);
    EXPECT_EQ(engine.finished, 1);

    // A failed run followed by a good one: the last error code is 0 again.
    CRequestServer server(kServer, "ok\r\n");
    Run(kServer, server.Port());
    // RunToEnd would return at once here, since the failed run has already been counted; only a
    // count of 2 shows the end of the second run.
    ASSERT_TRUE(RunUntil(loop, [&] { return engine.finished == 2; }));
    EXPECT_EQ(engine.GetLastErrorCode(), 0);
}

TEST_F(TCPSocketTest, QuietFailureGoesToTheLog) {
    CRefusingPort refusing(kServer);
    ASSERT_NE(refusing.Port(), 0);
    engine.SetQuiet(true);
    engine.SetHostName(kServer);
    engine.SetPort(refusing.Port());
    // Opened before Go, so that the parameter lines of the run are in the log too.
    engine.OpenLogFile(true, "Finger", "Finger.log");
    engine.Go();
    ASSERT_TRUE(RunToEnd());
    EXPECT_TRUE(scope.box.texts.empty());
    EXPECT_EQ(engine.GetLastErrorCode(), 7);
    const std::string log = scope.ReadFile("Finger.log");
    // There is no "Query" or "Firewall" line because both are empty. Only the end of the log is
    // compared, since the report header at its start holds the time.
    const std::string tail = "Hostname: 127.0.17.20\r\nPort: " + std::to_string(refusing.Port()) +
                             "\r\n\r\n" + FormatSocketError("connect", 10061) + "\r\n";
    ASSERT_GE(log.size(), tail.size());
    EXPECT_EQ(log.substr(log.size() - tail.size()), tail);
}

TEST_F(TCPSocketTest, AServerThatNeverClosesRunsUntilCancel) {
    // Written by the server's script and read by the test while both are at work, hence atomic.
    std::atomic<bool> sawClose = false;
    CScriptedServer server(SOCK_STREAM, kServer, 0, [&](int fd) {
        ReadLine(fd);
        SendAll(fd, "hello\r\n");
        sawClose = WaitForClose(fd);
    });
    Run(kServer, server.Port());
    ASSERT_TRUE(RunUntil(loop, [&] { return pane.Text() == "hello\r\n"; }));
    // Gives an unwanted timeout the chance to show itself; the run must still be open afterwards.
    RunFor(loop, std::chrono::milliseconds(300));
    EXPECT_TRUE(engine.IsRunning());
    const std::size_t statusCount = status.History().size();
    engine.Go();  // ignored while the run is in progress
    // A second run would have added status texts, beginning with the lookup, so an unchanged
    // history shows that Go did nothing.
    EXPECT_EQ(status.History().size(), statusCount);
    engine.Cancel();
    EXPECT_EQ(engine.finished, 1);
    EXPECT_FALSE(engine.IsRunning());
    // Cancelling a finished run must not report its end again.
    engine.Cancel();
    EXPECT_EQ(engine.finished, 1);
    EXPECT_TRUE(RunUntil(loop, [&] { return sawClose.load(); }));
}

// A server that never stops (chargen on the Finger port): the pane keeps its last lines only,
// while the log and the byte count take everything.
TEST_F(TCPSocketTest, AnEndlessAnswerKeepsThePaneBoundedAndTheLogWhole) {
    std::string answer;
    // Three times the pane's limit, so the pane has to drop old text. The lines already end in CR
    // LF, so the shown size equals the size sent, and the status count can be compared with
    // answer.size().
    for (int i = 0; answer.size() < 3 * ITextPane::kTextPaneLimit; ++i) {
        answer += "!\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ " +
                  std::to_string(i) + "\r\n";
    }
    std::atomic<bool> sawClose = false;
    CScriptedServer server(SOCK_STREAM, kServer, 0, [&](int fd) {
        ReadLine(fd);
        SendAll(fd, answer);
        sawClose = WaitForClose(fd);
    });
    engine.OpenLogFile(true, "Finger", "Finger.log");
    Run(kServer, server.Port());
    const std::string all = "Receiving data ... " + std::to_string(answer.size()) + " bytes";
    // The server keeps the connection open, so the run has no end to wait for; the status total
    // tells when everything has been received.
    ASSERT_TRUE(RunUntil(
        loop, [&] { return status.Text() == all; }, std::chrono::seconds(20)))
        << status.Text();
    const std::string kept = pane.Text();
    EXPECT_LE(kept.size(), ITextPane::kTextPaneLimit);
    // The pane cuts at a line start and may keep slightly less than its target. Each line here is
    // well under 100 characters, so that margin covers one partly cut line.
    EXPECT_GE(kept.size(), ITextPane::kTextPaneKeep - 100);
    EXPECT_TRUE(answer.ends_with(kept));
    EXPECT_TRUE(kept.starts_with("!\"#$")) << kept.substr(0, 40);  // a whole line
    engine.Cancel();
    // The blank line is the end of the parameter lines; the whole answer must follow it, including
    // what the pane has dropped.
    EXPECT_TRUE(scope.ReadFile("Finger.log").ends_with("\r\n\r\n" + answer));
    EXPECT_TRUE(RunUntil(loop, [&] { return sawClose.load(); }));
}

// A reset before any answer is a failure, shown and kept as the code; after an answer it is how
// a server that never reads the request ends (a real Quote Of The Day service does), logged only.
class TCPSocketResetTest : public TCPSocketTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(TCPSocketResetTest, AResetIsAFailureOnlyBeforeAnyAnswer) {
    const std::string answer = GetParam();
    CScriptedServer server(SOCK_STREAM, kServer, 0, [answer](int fd) {
        // With the request read, the reset comes from SetResetOnClose and not from data left
        // unread.
        ReadLine(fd);
        if (!answer.empty()) SendAll(fd, answer);
        SetResetOnClose(fd);
    });
    engine.SetHostName(kServer);
    engine.SetPort(server.Port());
    engine.OpenLogFile(true, "Finger", "Finger.log");
    engine.Go();
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(pane.Text(), answer);
    const std::string log = scope.ReadFile("Finger.log");
    if (!answer.empty()) {
        EXPECT_TRUE(scope.box.texts.empty());
        EXPECT_EQ(engine.GetLastErrorCode(), 0);
        // Once an answer has come, the error is written to the log after it, but no box appears
        // and the last error code stays 0.
        EXPECT_NE(log.find(answer + "\r\n" + FormatSocketError("OnSelect", 10054) + "\r\n"),
                  std::string::npos)
            << log;
        return;
    }
    ASSERT_EQ(scope.box.texts.size(), 1u);
    const int code = engine.GetLastErrorCode();
    // Either a notification or a receive may meet the reset first, so both codes are accepted, and
    // the text must name the call that belongs to the code. 10054 is WSAECONNRESET.
    EXPECT_TRUE(code == 9 || code == 10) << code;
    EXPECT_EQ(scope.box.texts[0], FormatSocketError(code == 9 ? "OnSelect" : "recv", 10054));
    EXPECT_NE(log.find("\r\n" + scope.box.texts[0] + "\r\n"), std::string::npos) << log;
}

// The suffixes give the two cases readable names; an empty parameter could not serve as one
// itself.
INSTANTIATE_TEST_SUITE_P(Answers, TCPSocketResetTest, ::testing::Values("partial\r\n", ""),
                         [](const auto& info) { return info.param.empty() ? "None" : "Partial"; });

TEST_F(TCPSocketTest, ReportLogAndTraceOfARunThroughTheRelay) {
    CRequestServer server(kServer, "text\n");
    engine.SetQuery("alice");
    engine.SetFirewall(kServer);
    engine.SetHostName("target.example");
    engine.SetPort(server.Port());
    engine.OpenTraceFile(true, "Finger", "Finger.trace");
    engine.OpenLogFile(true, "Finger", "Finger.log");
    engine.Reset();
    engine.Go();
    ASSERT_TRUE(RunToEnd());
    const std::string parameters =
        "Hostname: target.example\r\nQuery: alice\r\nPort: " + std::to_string(server.Port()) +
        "\r\nFirewall: 127.0.17.20\r\n\r\n";
    // Past the header's first line, which holds the time.
    auto body = [](const std::string& text) { return text.substr(text.find("\r\n") + 2); };
    const std::string header = body(MakeReportHeader("Finger"));
    // The report and the log hold the shown text, with the lone LF turned into CR LF, while the
    // trace below holds the raw 5 bytes. The request is 22 bytes: "alice", "@", the 14 characters
    // of target.example and CR LF.
    EXPECT_EQ(body(engine.GetReportText()), header + parameters + "text\r\n");
    EXPECT_EQ(body(scope.ReadFile("Finger.log")), header + parameters + "text\r\n");
    auto dump = [](std::string_view bytes) {
        return FormatDump(
            std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    };
    EXPECT_EQ(body(scope.ReadFile("Finger.trace")), header + "Message out: 22 bytes\r\n" +
                                                        dump("alice@target.example\r\n") +
                                                        "Message in: 5 bytes\r\n" + dump("text\n"));
}

TEST_F(TCPSocketTest, ResetClearsThePaneOnlyWithClearOutput) {
    pane.Append("old\r\n");
    engine.SetClearOutput(false);
    engine.Reset();
    EXPECT_EQ(pane.Text(), "old\r\n");
    CRequestServer server(kServer, "new\r\n");
    Run(kServer, server.Port());
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(pane.Text(), "old\r\nnew\r\n");
    // Five bytes of "old" with its line end, left from before the run, plus five of "new".
    EXPECT_EQ(status.Text(), "Receiving data ... 10 bytes");  // the whole pane counts
    engine.SetClearOutput(true);
    engine.Reset();
    EXPECT_EQ(pane.Text(), "");
}

}  // namespace
