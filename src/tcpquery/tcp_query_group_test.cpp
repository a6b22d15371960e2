/*
 * Drives the Finger, WhoIs and Quote Of The Day launchers through a test dialog, with small
 * servers on a loopback address to answer them. The tests select a tab and press Go, then check
 * what the server received and what reached the pane, the recent lists, the report or the message
 * box. A run goes on in the event loop, so tests that expect an answer wait with RunUntil.
 */
#include "tcpquery/tcp_query_group.h"

#include <gtest/gtest.h>

#include "foundation/memory_outputs.h"
#include "foundation/test_engine_scope.h"
#include "platform/test_recorder.h"
#include "platform/test_scripted_server.h"
#include "shell/test_dlg_scope.h"
#include "tcpquery/whois_group.h"

using namespace platform;

namespace {

constexpr char kServer[] = "127.0.17.21";

class TCPQueryGroupTest : public ::testing::Test {
protected:
    TCPQueryGroupTest() {
        auto group = std::make_unique<CTCPQueryGroup>(scope.dlg);
        // The dialog takes ownership of both groups, so the raw pointers are read before the move
        // and serve the tests while scope holds the dialog.
        m_group = group.get();
        scope.dlg.AddGroup(std::move(group));
        auto whoIs = std::make_unique<CWhoIsGroup>(scope.dlg);
        m_whoIs = whoIs.get();
        scope.dlg.AddGroup(std::move(whoIs));
        for (int index : {CTarnwickDlg::kFinger, CTarnwickDlg::kWhoIs, CTarnwickDlg::kQuoteOfDay}) {
            scope.dlg.SetOutputs(index, {nullptr, &panes[index], nullptr});
        }
        scope.dlg.SetStatusLine(&status);
    }
    // Go on the tab, then the loop until the window is idle again.
    bool GoAndWait(int index) {
        // Returns what RunUntil reports, so callers assert on it: a run that never goes idle must
        // not be compared as if it had ended.
        scope.dlg.SelectFunction(index);
        scope.dlg.Go();
        return RunUntil(scope.loop, [&] { return !scope.dlg.IsBusy(); });
    }

    CEngineTestScope files{"tarnwick-tcpgroup-"};
    CDlgTestScope scope;
    CTCPQueryGroup* m_group = nullptr;
    CWhoIsGroup* m_whoIs = nullptr;
    CMemoryTextPane panes[CTarnwickDlg::kFunctionCount];
    CMemoryTextLine status;
};

TEST_F(TCPQueryGroupTest, AnEmptyHostIsRefused) {
    for (int index : {CTarnwickDlg::kFinger, CTarnwickDlg::kWhoIs, CTarnwickDlg::kQuoteOfDay}) {
        scope.dlg.SelectFunction(index);
        scope.dlg.Go();
        EXPECT_FALSE(scope.dlg.IsBusy());
        EXPECT_EQ(scope.dlg.CurrentFunction(), index);
    }
    EXPECT_EQ(files.box.texts, std::vector<std::string>(3, "Please, enter a host name or address"));
    EXPECT_EQ(files.box.icons[0], EMessageIcon::Exclamation);
}

// A text with many colons that is no IPv6 address, and a port out of range, are refused as an
// empty host is: with a message, and no run.
TEST_F(TCPQueryGroupTest, AHostTextThatNamesNoHostAndPortIsRefused) {
    // Nine groups are one more than an IPv6 address can have. The other two texts fail on the
    // port: 99999 is above 65535, and 0 is refused as well.
    m_group->FingerPage().OnHostEdited("1:2:3:4:5:6:7:8:9");
    m_whoIs->WhoIsPage().OnHostEdited("127.0.0.1:99999");
    m_group->QuoteOfDayPage().OnHostEdited("[::1]:0");
    for (int index : {CTarnwickDlg::kFinger, CTarnwickDlg::kWhoIs, CTarnwickDlg::kQuoteOfDay}) {
        scope.dlg.SelectFunction(index);
        scope.dlg.Go();
        EXPECT_FALSE(scope.dlg.IsBusy());
    }
    EXPECT_EQ(files.box.texts, (std::vector<std::string>{kHostNoIPv6Text, kPortOutOfRangeText,
                                                         kPortOutOfRangeText}));
}

TEST_F(TCPQueryGroupTest, FingerVerboseThroughTheRelayEndsTheProgramWhenAsked) {
    CRequestServer relay(kServer, "answer\n");
    const std::string port = std::to_string(relay.Port());
    scope.settings.SetText("Finger", "FireWall", kServer);
    CFingerPage& page = m_group->FingerPage();
    // The host names the target, but its port is the relay's: the port typed with the host is the
    // one used to reach the relay.
    page.OnHostEdited("target.example:" + port);
    page.OnQueryEdited("alice");
    page.OnVerboseClicked(true);
    scope.dlg.SetQuitAfterRun(true);
    scope.dlg.SelectFunction(CTarnwickDlg::kFinger);
    scope.dlg.Go();
    EXPECT_TRUE(scope.dlg.IsBusy());
    EXPECT_FALSE(page.IsEnabled());
    // Waits for the window to be destroyed rather than for idle, because the run is set to end the
    // program.
    ASSERT_TRUE(RunUntil(scope.loop, [&] { return scope.view.destroyed > 0; }));
    // The relay gets the request for the target; the port comes from the host text.
    EXPECT_EQ(relay.Request(), "/W alice@target.example\r\n");
    EXPECT_EQ(panes[CTarnwickDlg::kFinger].Text(), "answer\r\n");
    EXPECT_FALSE(scope.dlg.IsBusy());
    EXPECT_TRUE(page.IsEnabled());
    EXPECT_EQ(page.RecentList().Items(), std::vector<std::string>{"alice@target.example:" + port});
    EXPECT_EQ(scope.dlg.Function(CTarnwickDlg::kFinger).lastError(), 0);
    // The log keeps the query without the target's name, as "/W alice"; the "@target.example" that
    // the relay receives is not part of it.
    const std::string log = files.ReadFile("Finger.log");
    EXPECT_NE(log.find("Hostname: target.example\r\nQuery: /W alice\r\nPort: " + port +
                       "\r\nFirewall: 127.0.17.21\r\n\r\nanswer\r\n"),
              std::string::npos)
        << log;
}

TEST_F(TCPQueryGroupTest, WhoIsTakesThePortFromTheHostText) {
    CRequestServer server(kServer, "answer\n");
    const std::string port = std::to_string(server.Port());
    CWhoIsPage& page = m_whoIs->WhoIsPage();
    page.OnHostEdited(std::string(kServer) + ":" + port);
    page.OnQueryEdited(" example.test ");
    ASSERT_TRUE(GoAndWait(CTarnwickDlg::kWhoIs));
    EXPECT_EQ(server.Request(), "example.test\r\n");
    EXPECT_EQ(page.RecentHosts().Items(),
              std::vector<std::string>{std::string(kServer) + ":" + port});
    EXPECT_EQ(page.RecentQueries().Items(), std::vector<std::string>{"example.test"});
    EXPECT_NE(scope.dlg.Function(CTarnwickDlg::kWhoIs).report().find("\r\nPort: " + port),
              std::string::npos);
}

TEST_F(TCPQueryGroupTest, QuoteOfTheDayIgnoresTheFingerRelayAndSendsAnEmptyLine) {
    CRequestServer server(kServer, "answer\n");
    const std::string port = std::to_string(server.Port());
    // No server of this test listens there, so if Quote Of The Day used the Finger setting, the
    // request checked below would not arrive.
    scope.settings.SetText("Finger", "FireWall", "127.0.17.99");
    panes[CTarnwickDlg::kQuoteOfDay].Append("earlier\r\n");
    m_group->QuoteOfDayPage().OnHostEdited(std::string(kServer) + ":" + port);
    ASSERT_TRUE(GoAndWait(CTarnwickDlg::kQuoteOfDay));
    EXPECT_EQ(server.Request(), "\r\n");
    EXPECT_EQ(panes[CTarnwickDlg::kQuoteOfDay].Text(), "answer\r\n");  // "Clear Output" is on
    EXPECT_TRUE(files.box.texts.empty());
}

TEST_F(TCPQueryGroupTest, StopEndsARunAtOnce) {
    CGate done;
    // The handler sends nothing and waits until the gate opens, which keeps the run busy as long
    // as the test needs.
    CScriptedServer silent(SOCK_STREAM, kServer, 0, [&](int) { done.Wait(); });
    m_group->FingerPage().OnHostEdited(std::string(kServer) + ":" + std::to_string(silent.Port()));
    scope.dlg.SelectFunction(CTarnwickDlg::kFinger);
    scope.dlg.Go();
    RunFor(scope.loop, std::chrono::milliseconds(100));
    EXPECT_TRUE(scope.dlg.IsBusy());
    scope.dlg.Stop();
    // Checked without running the loop again, so Stop itself must bring the window back to idle.
    EXPECT_FALSE(scope.dlg.IsBusy());
    EXPECT_EQ(status.Text(), "Ready");
    // Lets the server's handler return; it would otherwise go on waiting for the gate.
    done.Open();
}

}  // namespace
