/*
 * Runs the WhoIs function through a main window against servers on a loopback address and checks
 * what each server was asked, the pane, the log, the message boxes and the error code. The fixture
 * hands the group to the window, and Run fills the page, presses Go and drives the loop until the
 * window is idle. A referral carries the port of the next server, so the servers of a chain are
 * made from the last one to the first.
 */
#include "tcpquery/whois_group.h"

#include <gtest/gtest.h>

#include <memory>

#include "foundation/memory_outputs.h"
#include "foundation/test_engine_scope.h"
#include "platform/test_recorder.h"
#include "platform/test_scripted_server.h"
#include "shell/test_dlg_scope.h"

using namespace platform;

namespace {

// The servers share this address and differ by port alone, so a chain tells them apart by
// "host:port".
constexpr char kServer[] = "127.0.17.22";

// The WhoIs function of a main window, its page filled as a user fills it.
class WhoIsChainTest : public ::testing::Test {
protected:
    WhoIsChainTest() {
        auto group = std::make_unique<CWhoIsGroup>(scope.dlg);
        // Taken before the group moves into the window; the move passes on ownership, not the
        // object, so the pointer stays good.
        m_page = &group->WhoIsPage();
        scope.dlg.AddGroup(std::move(group));
        scope.dlg.SetOutputs(CTarnwickDlg::kWhoIs, {nullptr, &pane, nullptr});
        scope.dlg.SetStatusLine(&status);
    }
    // The result tells whether the window became idle; assert it before reading the pane, which
    // may still be filling otherwise.
    bool Run(std::uint16_t port, const std::string& query, bool follow = true) {
        m_page->OnHostEdited(std::string(kServer) + ":" + std::to_string(port));
        m_page->OnQueryEdited(query);
        m_page->OnFollowReferralsClicked(follow);
        scope.dlg.SelectFunction(CTarnwickDlg::kWhoIs);
        scope.dlg.Go();
        return RunUntil(scope.loop, [&] { return !scope.dlg.IsBusy(); });
    }
    static std::string Name(const CRequestServer& server) {
        return std::string(kServer) + ":" + std::to_string(server.Port());
    }
    int LastError() { return scope.dlg.Function(CTarnwickDlg::kWhoIs).lastError(); }

    // Declared ahead of the window's scope, so it is made first and goes last.
    CEngineTestScope files{"tarnwick-whois-"};
    CDlgTestScope scope;
    CWhoIsPage* m_page = nullptr;
    CMemoryTextPane pane;
    CMemoryTextLine status;
};

TEST_F(WhoIsChainTest, FollowsTheChainAndHeadsEachAnswer) {
    // The registrar names its own server, as registrars do: that is the end, not a loop.
    CRequestServer registrar(kServer, "Domain Name: EXAMPLE.TEST\nRegistrant: Alice\n");
    // The key is indented here, which the parser has to trim before it compares.
    CRequestServer registry(
        kServer, "Domain Name: EXAMPLE.TEST\n   Registrar WHOIS Server: " + std::string(kServer) +
                     ":" + std::to_string(registrar.Port()) + "\n");
    // This answer ends without a line end, so the blank line after it takes two: one closes
    // "domain: TEST", one is the gap.
    CRequestServer root(kServer, "refer:  " + Name(registry) + "\n\ndomain: TEST");
    ASSERT_TRUE(Run(root.Port(), "example.test"));
    EXPECT_EQ(root.Request(), "example.test\r\n");
    EXPECT_EQ(registry.Request(), "example.test\r\n");
    EXPECT_EQ(registrar.Request(), "example.test\r\n");
    const std::string shown =
        "[" + Name(root) + "]\r\nrefer:  " + Name(registry) + "\r\n\r\ndomain: TEST\r\n\r\n[" +
        Name(registry) +
        "]\r\nDomain Name: EXAMPLE.TEST\r\n   Registrar WHOIS Server: " + Name(registrar) +
        "\r\n\r\n[" + Name(registrar) + "]\r\nDomain Name: EXAMPLE.TEST\r\nRegistrant: Alice\r\n";
    EXPECT_EQ(pane.Text(), shown);
    EXPECT_EQ(LastError(), 0);
    EXPECT_TRUE(files.box.texts.empty());
    // One run: the log holds the whole chain after the host given.
    const std::string log = files.ReadFile("WhoIs.log");
    // The log gives host and port on lines of their own, then the same text as the pane.
    EXPECT_NE(log.find("Hostname: " + std::string(kServer) + "\r\nQuery: example.test\r\nPort: " +
                       std::to_string(root.Port()) + "\r\n\r\n" + shown),
              std::string::npos)
        << log;
}

// With following off the answer gets no "[server]" heading and its referral is not read.
TEST_F(WhoIsChainTest, WithoutFollowingTheFirstAnswerIsAllAsToday) {
    CRequestServer root(kServer, "refer: whois.registry.test\n");
    ASSERT_TRUE(Run(root.Port(), "example.test", false));
    EXPECT_EQ(pane.Text(), "refer: whois.registry.test\r\n");
    EXPECT_TRUE(files.box.texts.empty());
}

TEST_F(WhoIsChainTest, ALoopAndAnUnfollowableFormEndTheChainWithANote) {
    CRequestServer first(kServer, "ReferralServer: https://rdap.test/x\n");
    ASSERT_TRUE(Run(first.Port(), "a"));
    EXPECT_EQ(pane.Text(), "[" + Name(first) +
                               "]\r\nReferralServer: https://rdap.test/x\r\n\r\n[Referral not "
                               "followed: https://rdap.test/x]\r\n");
    // b refers to c, c back to b.
    std::uint16_t bPort = 0;
    // b's answer needs c's port, so c is made first and takes bPort by reference; it reads the
    // value only when asked, after b has set it.
    CScriptedServer c(SOCK_STREAM, kServer, 0, [&](int fd) {
        ReadLine(fd);
        SendAll(fd, "refer: " + std::string(kServer) + ":" + std::to_string(bPort) + "\n");
    });
    CRequestServer b(kServer, "refer: " + std::string(kServer) + ":" + std::to_string(c.Port()));
    bPort = b.Port();
    ASSERT_TRUE(Run(b.Port(), "a"));
    EXPECT_NE(pane.Text().find("\r\n\r\n[Referral to " + Name(b) + " not followed: asked before]"),
              std::string::npos)
        << pane.Text();
    // A chain ended by a note is a finished run, not a failed one.
    EXPECT_EQ(LastError(), 0);
}

TEST_F(WhoIsChainTest, AServerThatNeverAnswersFailsItsStepAfterTheTimeOut) {
    // Made before the silent server, so that it outlives the handler waiting on it.
    CGate done;
    CScriptedServer silent(SOCK_STREAM, kServer, 0, [&](int) { done.Wait(); });
    CRequestServer root(
        kServer, "refer: " + std::string(kServer) + ":" + std::to_string(silent.Port()) + "\n");
    // One second in place of the default 15, which the test would otherwise wait out.
    m_page->ReadCommandLine("WhoIs://?Timeout=1");
    m_page->OnShow();
    ASSERT_TRUE(Run(root.Port(), "a"));
    done.Open();
    EXPECT_EQ(LastError(), 11);
    ASSERT_EQ(files.box.texts.size(), 1u);
    // 10060 is WSAETIMEDOUT, which the step timer reports as the error of a recv call.
    EXPECT_NE(files.box.texts[0].find("10060"), std::string::npos) << files.box.texts[0];
}

}  // namespace
