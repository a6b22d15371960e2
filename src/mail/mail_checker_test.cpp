// The mail checker against scripted POP3 servers on loopback, for what a real server will not
// do: a greeting that refuses, replies split over reads, a greeting of several lines, silence;
// and an account whose security the program does not know.
#include "mail/mail_checker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "platform/program_folder.h"
#include "platform/test_scripted_server.h"
#include "shell/test_dlg_scope.h"

using namespace platform;

namespace {

class CRecordingNotifier : public IMailNotifier {
public:
    void PlayMailSound(const std::string&) override {}
    bool NewMailDialogExists() const override { return false; }
    void ShowNewMailDialog() override {}
    void HideNewMailDialog() override {}
    void ShowNewMailTrayIcon(bool, const std::string&) override {}
    void UpdateAccountRow(const std::string&) override {}
    void RemoveAccountRow(const std::string&) override {}
    void EnableCheckMailCommand(bool) override {}
    void AccountChecked(const CMailAccountResult& result) override { results.push_back(result); }
    std::vector<CMailAccountResult> results;
};

// A POP3 server that sends its greeting, then answers each command line it reads with the next
// reply. A reply is sent in the chunks given, with a pause between them so that they arrive as
// separate reads; an empty list of chunks is silence: the server stops answering.
class CPop3Script {
public:
    using Reply = std::vector<std::string>;
    explicit CPop3Script(std::vector<Reply> replies)
        : m_server(SOCK_STREAM, "127.0.0.1", 0, [this, replies = std::move(replies)](int fd) {
              for (const Reply& reply : replies) {
                  if (reply.empty()) {
                      WaitForClose(fd);
                      return;
                  }
                  for (const std::string& chunk : reply) {
                      SendAll(fd, chunk);
                      std::this_thread::sleep_for(std::chrono::milliseconds(30));
                  }
                  std::string line = ReadLine(fd);
                  if (line.empty()) return;
                  std::lock_guard lock(m_mutex);
                  m_commands.push_back(std::move(line));
              }
          }) {}
    std::uint16_t Port() const { return m_server.Port(); }
    std::vector<std::string> Commands() {
        std::lock_guard lock(m_mutex);
        return m_commands;
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_commands;
    CScriptedServer m_server;
};

const std::vector<CPop3Script::Reply> kGoodDialogue = {
    {"+OK ready\r\n"}, {"+OK\r\n"}, {"+OK logged in\r\n"}, {"+OK 3 4500\r\n"}, {"+OK bye\r\n"}};

class MailCheckerTest : public ::testing::Test {
protected:
    MailCheckerTest() {
        scope.dlg.SetLogFiles(true);
        scope.dlg.Database().OpenDatabase();
        checker.Options().checkForNewMail = true;
        checker.SetReplyTimeout(300);
        scope.dlg.AddMessageHandler([this](UINT message, WPARAM wParam, LPARAM lParam) {
            return checker.HandleMessage(message, wParam, lParam);
        });
    }
    ~MailCheckerTest() override { SetProgramFolder(""); }

    void AddAccount(const std::string& name, std::uint16_t port) {
        scope.dlg.Database().AddMailAccount(
            {.account = name, .host = "127.0.0.1", .port = port, .userName = "u", .password = "p"});
    }
    void RunPass() {
        checker.CheckForMail();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (checker.IsChecking() && std::chrono::steady_clock::now() < deadline) {
            scope.loop.RunOnce(10);
        }
        ASSERT_FALSE(checker.IsChecking());
    }
    std::string Log() const { return ReadWholeFile(data.Path() + "/CheckForMail.log"); }

    CTempFolder data{"tarnwick-mail-"};
    bool folderSet = (SetProgramFolder(data.Path()), true);
    CDlgTestScope scope;
    CRecordingNotifier notifier;
    CMailChecker checker{scope.dlg, notifier, scope.dlg.StatusLights(), scope.dlg.DialUp()};
};

TEST_F(MailCheckerTest, ARefusingGreetingFailsItsAccountAndTheNextFollows) {
    CPop3Script refusing({{"-ERR not now\r\n"}});
    CPop3Script good(kGoodDialogue);
    AddAccount("Refusing", refusing.Port());
    AddAccount("Good", good.Port());
    RunPass();
    ASSERT_EQ(notifier.results.size(), 2u);
    EXPECT_TRUE(notifier.results[0].failed);
    EXPECT_EQ(notifier.results[1].messages, 3u);
    EXPECT_EQ(notifier.results[1].bytes, 4500u);
    EXPECT_TRUE(checker.PassFailed());
    EXPECT_EQ(scope.dlg.StatusLights().State(CStatusLights::kMail), CStatusLights::kError);
    EXPECT_NE(Log().find("(14) -ERR not now\r\n\r\nClosing CheckForMail stream Socket\r\n"),
              std::string::npos);
    EXPECT_TRUE(refusing.Commands().empty());  // not even the user name was sent
}

TEST_F(MailCheckerTest, RepliesSplitOverReadsAndLongGreetingsAreReadWhole) {
    CPop3Script split({{"* Welcome,\r\n", "* it is a test server\r\n", "\r\n", "+O", "K ready\r\n"},
                       {"+", "OK\r\n"},
                       {"+OK logged", " in\r\n"},
                       {"+OK 3 ", "4500\r\n"},
                       {"+OK bye\r\n"}});
    AddAccount("Split", split.Port());
    RunPass();
    ASSERT_EQ(notifier.results.size(), 1u);
    EXPECT_FALSE(notifier.results[0].failed);
    EXPECT_EQ(notifier.results[0].messages, 3u);
    EXPECT_EQ(notifier.results[0].bytes, 4500u);
    EXPECT_FALSE(checker.PassFailed());
    EXPECT_EQ(split.Commands(),
              (std::vector<std::string>{"USER u\r\n", "PASS p\r\n", "STAT\r\n", "QUIT\r\n"}));
    const std::string log = Log();
    EXPECT_NE(log.find("(11) +OK ready\r\n\r\n(8) USER u\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find("(12) +OK 3 4500\r\n\r\n"), std::string::npos) << log;
}

// A security the program does not know (a damaged file, or one of a later version) must not
// fall back to the clear: the account fails before anything is sent.
TEST_F(MailCheckerTest, AnUnknownSecurityFailsTheAccountWithoutAConnection) {
    CMailAccount odd{"Odd", "127.0.0.1", 110, "alice", "wonder"};
    odd.security = 7;
    ASSERT_TRUE(scope.dlg.Database().AddMailAccount(odd));
    checker.CheckForMail();
    EXPECT_FALSE(checker.IsChecking());  // ended at once
    EXPECT_TRUE(checker.PassFailed());
    ASSERT_EQ(notifier.results.size(), 1u);
    EXPECT_TRUE(notifier.results[0].failed);
    const std::string log = Log();
    EXPECT_NE(log.find("Checking Account: Odd\r\nUnknown security setting 7\r\n"),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("Resolving"), std::string::npos) << log;
}

struct CSilentCase {
    const char* name;
    std::vector<CPop3Script::Reply> replies;
    std::size_t commandsRead;
};

class MailCheckerSilenceTest : public MailCheckerTest,
                               public ::testing::WithParamInterface<CSilentCase> {};

TEST_P(MailCheckerSilenceTest, EndsItsAccountAtTheReplyTimeOutAndThePassGoesOn) {
    CPop3Script silent(GetParam().replies);
    CPop3Script good(kGoodDialogue);
    AddAccount("Silent", silent.Port());
    AddAccount("Good", good.Port());
    RunPass();
    ASSERT_EQ(notifier.results.size(), 2u);
    EXPECT_TRUE(notifier.results[0].failed);
    EXPECT_FALSE(notifier.results[1].failed);
    EXPECT_EQ(notifier.results[1].messages, 3u);
    EXPECT_NE(Log().find("Timeout while waiting for an answer from 127.0.0.1\r\n"
                         "Closing CheckForMail stream Socket\r\n"),
              std::string::npos);
    EXPECT_EQ(silent.Commands().size(), GetParam().commandsRead);
}

INSTANTIATE_TEST_SUITE_P(
    Servers, MailCheckerSilenceTest,
    ::testing::Values(CSilentCase{"AfterConnecting", {{}}, 0},
                      CSilentCase{"AfterTheUserName", {{"+OK ready\r\n"}, {}}, 1},
                      CSilentCase{"InTheMiddleOfAReply", {{"+OK ready\r\n"}, {"+O"}, {}}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
