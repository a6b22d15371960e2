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

// Keeps two records: events holds, in call order, what the user would notice, and results holds
// one entry for each account reported. The row and command callbacks do nothing, so they never
// disturb an exact comparison of events. dialogOpen answers NewMailDialogExists and carries over
// from one pass to the next, as a real dialog would stay on the screen.
class CRecordingNotifier : public IMailNotifier {
public:
    void PlayMailSound(const std::string& sound) override { events.push_back("sound " + sound); }
    bool NewMailDialogExists() const override { return dialogOpen; }
    void ShowNewMailDialog() override {
        dialogOpen = true;
        events.push_back("dialog");
    }
    void HideNewMailDialog() override {
        dialogOpen = false;
        events.push_back("no dialog");
    }
    void ShowNewMailTrayIcon(bool show, const std::string& tip) override {
        // The tip is recorded only when the icon is shown; hiding it gives "no icon" whatever tip
        // is passed.
        events.push_back(show ? "icon " + tip : "no icon");
    }
    void UpdateAccountRow(const std::string&) override {}
    void RemoveAccountRow(const std::string&) override {}
    void EnableCheckMailCommand(bool) override {}
    void AccountChecked(const CMailAccountResult& result) override { results.push_back(result); }
    void ShowNewMailNotice(const std::string& text) override { events.push_back("notice " + text); }
    std::vector<CMailAccountResult> results;
    std::vector<std::string> events;
    bool dialogOpen = false;
};

// A POP3 server that sends its greeting, then answers each command line it reads with the next
// reply. A reply is sent in the chunks given, with a pause between them so that they arrive as
// separate reads; an empty list of chunks is silence: the server stops answering.
class CPop3Script {
public:
    using Reply = std::vector<std::string>;
    // The handler plays the script on one connection: send a reply, read a command, send the next.
    // It ends after the last reply and the read that follows it, so a script shorter than the
    // dialogue makes the server hang up early.
    explicit CPop3Script(std::vector<Reply> replies)
        : m_server(SOCK_STREAM, "127.0.0.1", 0, [this, replies = std::move(replies)](int fd) {
              for (const Reply& reply : replies) {
                  // Returning at once would close the connection, which the checker sees as a
                  // different failure. Waiting for the client to close leaves only the checker's
                  // own time-out to end the account.
                  if (reply.empty()) {
                      WaitForClose(fd);
                      return;
                  }
                  for (const std::string& chunk : reply) {
                      SendAll(fd, chunk);
                      // The pause must stay well below the fixture's reply time-out of 300 ms. The
                      // longest reply, the greeting in five chunks, has its last chunk sent after
                      // four pauses, about 120 ms.
                      std::this_thread::sleep_for(std::chrono::milliseconds(30));
                  }
                  std::string line = ReadLine(fd);
                  // An empty line means the client closed without sending anything more, so
                  // nothing is recorded. With a good dialogue this happens after the reply to
                  // QUIT: five replies, but four commands. Recorded lines keep their "\r\n", and
                  // the tests compare them with it.
                  if (line.empty()) return;
                  std::lock_guard lock(m_mutex);
                  m_commands.push_back(std::move(line));
              }
          }) {}
    std::uint16_t Port() const { return m_server.Port(); }
    // Gives a copy made under the lock, because the server's handler may still be adding a command
    // while a test looks.
    std::vector<std::string> Commands() {
        std::lock_guard lock(m_mutex);
        return m_commands;
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_commands;
    // Declared last because its handler uses m_mutex and m_commands: they are built before the
    // server can take a connection, and they are destroyed only after it is gone.
    CScriptedServer m_server;
};

// The replies in the order of the dialogue: greeting, USER, PASS, STAT, QUIT. Index 3 is therefore
// the STAT reply, here 3 messages of 4500 bytes, and tests that need other totals copy the list
// and replace that entry.
const std::vector<CPop3Script::Reply> kGoodDialogue = {
    {"+OK ready\r\n"}, {"+OK\r\n"}, {"+OK logged in\r\n"}, {"+OK 3 4500\r\n"}, {"+OK bye\r\n"}};

class MailCheckerTest : public ::testing::Test {
protected:
    MailCheckerTest() {
        scope.dlg.SetLogFiles(true);
        scope.dlg.Database().OpenDatabase();
        checker.Options().checkForNewMail = true;
        // Short, so that a silent server ends its account soon, yet longer than the pauses between
        // the chunks of a scripted reply.
        checker.SetReplyTimeout(300);
        // Without this handler the window's timer and socket messages would not reach the checker,
        // and a pass would never get beyond its first wait.
        scope.dlg.AddMessageHandler([this](UINT message, WPARAM wParam, LPARAM lParam) {
            return checker.HandleMessage(message, wParam, lParam);
        });
    }
    // The body runs before the members are destroyed, so the program folder is reset while the
    // temporary folder still exists.
    ~MailCheckerTest() override { SetProgramFolder(""); }

    // The host is a dotted address, so no test depends on a name look-up. The user name is "u",
    // which is why the expected commands begin with "USER u".
    void AddAccount(const std::string& name, std::uint16_t port,
                    const std::string& password = "p") {
        scope.dlg.Database().AddMailAccount({.account = name,
                                             .host = "127.0.0.1",
                                             .port = port,
                                             .userName = "u",
                                             .password = password});
    }
    // A pass moves on only when messages are dispatched, so the loop is turned here until the
    // checker is done. The limit of 10 seconds turns a stuck pass into a failure instead of a
    // hang. A failed ASSERT leaves only this helper, and the calling test still goes on with its
    // own checks.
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
    // The value is never used. The initialiser is there to call SetProgramFolder at this exact
    // point, after the folder is made and before the scope below is built. Members are initialised
    // in the order of their declaration, so moving this line would let the scope start with
    // another program folder.
    bool folderSet = (SetProgramFolder(data.Path()), true);
    CDlgTestScope scope;
    CRecordingNotifier notifier;
    // Holds references to the scope's objects and to the notifier, so it stays last: it is built
    // after them and destroyed before them.
    CMailChecker checker{scope.dlg, scope.dlg.Database(),     scope.dlg.FileSwitches(),
                         notifier,  scope.dlg.StatusLights(), scope.dlg.DialUp()};
};

// A failed account must not end the pass, and a later success must not hide the failure:
// PassFailed and the error light remain although the second account gives its totals.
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
    // The number in brackets is the length of the line with its line end: "-ERR not now" has 12
    // characters, and "\r\n" makes 14.
    EXPECT_NE(Log().find("(14) -ERR not now\r\n\r\nClosing CheckForMail stream Socket\r\n"),
              std::string::npos);
    EXPECT_TRUE(refusing.Commands().empty());  // not even the user name was sent

    checker.ClearError();  // the Settings sheet opens
    EXPECT_FALSE(checker.PassFailed());
    EXPECT_EQ(scope.dlg.StatusLights().State(CStatusLights::kMail), CStatusLights::kDark);
}

// A server that closes the connection once it has the password (or the user name) gives no
// totals: that is a failure, not "0 messages".
TEST_F(MailCheckerTest, AServerThatClosesBeforeStatFailsItsAccount) {
    // Two replies let this server read USER and PASS before its script runs out; the one below has
    // a single reply and hangs up after USER.
    CPop3Script afterPass({{"+OK ready\r\n"}, {"+OK\r\n"}});
    CPop3Script afterUser({{"+OK ready\r\n"}});
    CPop3Script good(kGoodDialogue);
    AddAccount("After PASS", afterPass.Port());
    AddAccount("After USER", afterUser.Port());
    AddAccount("Good", good.Port());
    RunPass();
    ASSERT_EQ(notifier.results.size(), 3u);
    EXPECT_TRUE(notifier.results[0].failed);
    EXPECT_TRUE(notifier.results[1].failed);
    EXPECT_FALSE(notifier.results[2].failed);
    EXPECT_EQ(notifier.results[2].messages, 3u);
    EXPECT_TRUE(checker.PassFailed());
    EXPECT_EQ(afterPass.Commands(), (std::vector<std::string>{"USER u\r\n", "PASS p\r\n"}));
    EXPECT_NE(Log().find("Connection closed by 127.0.0.1 before the end of the dialogue\r\n"),
              std::string::npos)
        << Log();
}

// The log's line for the password is the same whatever the password: not even its length shows.
TEST_F(MailCheckerTest, TheLogSaysNothingOfThePassword) {
    CPop3Script shortOne(kGoodDialogue);
    CPop3Script longOne(kGoodDialogue);
    AddAccount("Short", shortOne.Port(), "x");
    AddAccount("Long", longOne.Port(), "a-much-longer-password");
    RunPass();
    EXPECT_EQ(longOne.Commands()[1], "PASS a-much-longer-password\r\n");
    const std::string log = Log();
    // Twelve characters and the line end make 14, the same number for both accounts although their
    // real commands differ in length.
    const std::string masked = "(14) PASS SSSssst\r\n\r\n";
    const std::size_t first = log.find(masked);
    ASSERT_NE(first, std::string::npos) << log;
    // Starting just after the first match asks for a second one, so both accounts must have logged
    // the masked line.
    EXPECT_NE(log.find(masked, first + 1), std::string::npos) << log;
    EXPECT_EQ(log.find("a-much"), std::string::npos);
    EXPECT_EQ(log.find("(9) PASS"), std::string::npos);
    // 29 would be the true length of the long command: 5 for "PASS ", 22 for the password and 2
    // for the line end.
    EXPECT_EQ(log.find("(29) PASS"), std::string::npos);
}

TEST_F(MailCheckerTest, RepliesSplitOverReadsAndLongGreetingsAreReadWhole) {
    // Covers both ways a greeting can be awkward: whole lines, one of them blank, come before the
    // "+OK" line, and that line itself is cut in the middle of "+OK". The later replies are cut at
    // other places, the first after a single character.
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
    // Each command appears exactly once, so neither a passed-over greeting line nor half a reply
    // made the checker send the next command.
    EXPECT_EQ(split.Commands(),
              (std::vector<std::string>{"USER u\r\n", "PASS p\r\n", "STAT\r\n", "QUIT\r\n"}));
    const std::string log = Log();
    // The pieces "+O" and "K ready" are logged as one line of 9 characters plus the line end, 11
    // in all, and USER follows only after it.
    EXPECT_NE(log.find("(11) +OK ready\r\n\r\n(8) USER u\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find("(12) +OK 3 4500\r\n\r\n"), std::string::npos) << log;
}

// A STAT reply whose count is not a number fails the account; one too large for 32 bits is
// kept as the largest count instead of wrapping around.
TEST_F(MailCheckerTest, StatCountsThatAreNoNumberFailTheAccountAndLargeOnesStop) {
    // Each server gets its own copy of the good dialogue with just the STAT reply changed, so any
    // difference in the result comes from that reply.
    std::vector<CPop3Script::Reply> odd = kGoodDialogue, huge = kGoodDialogue;
    odd[3] = {"+OK many 4500\r\n"};
    huge[3] = {"+OK 3 99999999999999999999\r\n"};
    CPop3Script oddServer(odd), hugeServer(huge);
    AddAccount("Odd", oddServer.Port());
    AddAccount("Huge", hugeServer.Port());
    RunPass();
    ASSERT_EQ(notifier.results.size(), 2u);
    EXPECT_TRUE(notifier.results[0].failed);
    EXPECT_FALSE(notifier.results[1].failed);
    EXPECT_EQ(notifier.results[1].messages, 3u);
    // The largest 32-bit value. The number sent has 20 digits and would not fit in 64 bits either.
    // The message count beside it is still read as 3.
    EXPECT_EQ(notifier.results[1].bytes, 4294967295u);
    EXPECT_TRUE(checker.PassFailed());
    EXPECT_NE(Log().find("The STAT reply holds no message count\r\n"), std::string::npos);
}

// Three passes over two accounts: new mail, the same new mail again, then none.
TEST_F(MailCheckerTest, NewMailIsToldOncePerStretchOfPassesThatFindIt) {
    checker.Options().playASound = true;
    checker.Options().sound = "/sounds/ding.wav";
    checker.Options().addIconToTray = true;
    checker.Options().showNewMailDialog = true;
    const std::vector<std::vector<std::string>> stats = {{"+OK 3 4500\r\n", "+OK 1 100\r\n"},
                                                         {"+OK 3 4500\r\n", "+OK 1 100\r\n"},
                                                         {"+OK 0 0\r\n", "+OK 0 0\r\n"}};
    // In the first pass the first account brings 3 messages and the second 1, so the tip goes from
    // 3 to 4. The notice comes once, at the end, with the full 4.
    const std::vector<std::vector<std::string>> told = {
        {"sound /sounds/ding.wav", "dialog", "icon There are 3 new messages for you!",
         "icon There are 4 new messages for you!", "notice There are 4 new messages for you!"},
        {"icon There are 3 new messages for you!", "icon There are 4 new messages for you!"},
        {"no icon", "no dialog"}};
    for (std::size_t pass = 0; pass < stats.size(); ++pass) {
        SCOPED_TRACE(pass);
        auto dialogue = [&](const std::string& stat) {
            std::vector<CPop3Script::Reply> replies = kGoodDialogue;
            replies[3] = {stat};
            return replies;
        };
        CPop3Script first(dialogue(stats[pass][0]));
        CPop3Script second(dialogue(stats[pass][1]));
        if (pass == 0) {
            AddAccount("First", first.Port());
            AddAccount("Second", second.Port());
        } else {
            CTarnwickDB& database = scope.dlg.Database();
            // Each pass has new servers and so new ports; the accounts added in the first pass
            // must be pointed at them.
            database.UpdateMailAccount({"First", "127.0.0.1", first.Port(), "u", "p"});
            database.UpdateMailAccount({"Second", "127.0.0.1", second.Port(), "u", "p"});
        }
        // Only events is cleared. dialogOpen must survive, since the last pass can close only a
        // dialog that is still open.
        notifier.events.clear();
        RunPass();
        EXPECT_EQ(notifier.events, told[pass]);
        EXPECT_EQ(checker.Notified(), pass < 2);
    }
}

// With the mail left on the server: a pass without new mail takes the mailbox as it is as seen,
// so one more message later is one new message, told in the singular.
TEST_F(MailCheckerTest, APassWithoutNewMailMakesTheMailboxTheSeenOne) {
    checker.Options().leaveMailOnServer = true;
    checker.Options().addIconToTray = true;
    const char* stats[] = {"+OK 5 500\r\n", "+OK 2 200\r\n", "+OK 3 300\r\n"};
    // In the second pass 2 messages are on the server but none is new. They become the seen ones,
    // so in the third pass 3 - 2 = 1 message and 300 - 200 = 100 bytes are new.
    const std::uint32_t newMessages[] = {5, 0, 1};
    const std::uint32_t newBytes[] = {500, 0, 100};
    const std::vector<std::vector<std::string>> told = {
        {"icon There are 5 new messages for you!", "notice There are 5 new messages for you!"},
        {"no icon"},
        {"icon There is 1 new message for you!", "notice There is 1 new message for you!"}};
    for (std::size_t pass = 0; pass < std::size(stats); ++pass) {
        SCOPED_TRACE(pass);
        std::vector<CPop3Script::Reply> replies = kGoodDialogue;
        replies[3] = {stats[pass]};
        CPop3Script server(replies);
        if (pass == 0) {
            AddAccount("Box", server.Port());
        } else {
            scope.dlg.Database().UpdateMailAccount({"Box", "127.0.0.1", server.Port(), "u", "p"});
        }
        notifier.events.clear();
        notifier.results.clear();
        RunPass();
        ASSERT_EQ(notifier.results.size(), 1u);
        EXPECT_EQ(notifier.results[0].newMessages, newMessages[pass]);
        EXPECT_EQ(notifier.results[0].newBytes, newBytes[pass]);
        EXPECT_EQ(notifier.events, told[pass]);
        if (pass == 0) scope.dlg.Database().ResetAllMailAccountCounters();  // read elsewhere
    }
}

// "Desktop Notification" off: the pass tells the desktop nothing, the rest as before.
TEST_F(MailCheckerTest, TheDesktopNoticeCanBeTurnedOff) {
    checker.Options().addIconToTray = true;
    checker.Options().desktopNotification = false;
    std::vector<CPop3Script::Reply> replies = kGoodDialogue;
    CPop3Script server(replies);
    AddAccount("Box", server.Port());
    RunPass();
    EXPECT_EQ(notifier.events, (std::vector<std::string>{"icon There are 3 new messages for you!"}));
}

// A security the program does not know (a damaged file, or one of a later version) must not
// fall back to the clear: the account fails before anything is sent.
TEST_F(MailCheckerTest, AnUnknownSecurityFailsTheAccountWithoutAConnection) {
    CMailAccount odd{"Odd", "127.0.0.1", 110, "alice", "wonder"};
    odd.security = 7;
    ASSERT_TRUE(scope.dlg.Database().AddMailAccount(odd));
    // Called directly and not through RunPass: no message is dispatched, so the pass has to end
    // inside this call. No server needs to listen on port 110.
    checker.CheckForMail();
    EXPECT_FALSE(checker.IsChecking());  // ended at once
    EXPECT_TRUE(checker.PassFailed());
    ASSERT_EQ(notifier.results.size(), 1u);
    EXPECT_TRUE(notifier.results[0].failed);
    const std::string log = Log();
    EXPECT_NE(log.find("Checking Account: Odd\r\nUnknown security setting 7\r\n"),
              std::string::npos)
        << log;
    // The account ends before its host is even resolved, so neither the user name nor the password
    // can have left the program.
    EXPECT_EQ(log.find("Resolving"), std::string::npos) << log;
}

// One way for a server to fall silent. commandsRead is the number of commands it has received by
// then, which shows how far the dialogue got.
struct CSilentCase {
    const char* name;
    std::vector<CPop3Script::Reply> replies;
    std::size_t commandsRead;
};

class MailCheckerSilenceTest : public MailCheckerTest,
                               public ::testing::WithParamInterface<CSilentCase> {};

// The good account comes second, so its totals prove that the time-out ended one account and not
// the pass.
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

// "{{}}" is a script of one empty reply, which means silence; a script with no replies would close
// the connection at once. In the last case the silence comes from the server waiting for a command
// after "+O", because the checker sends none until the line is complete.
INSTANTIATE_TEST_SUITE_P(
    Servers, MailCheckerSilenceTest,
    ::testing::Values(CSilentCase{"AfterConnecting", {{}}, 0},
                      CSilentCase{"AfterTheUserName", {{"+OK ready\r\n"}, {}}, 1},
                      CSilentCase{"InTheMiddleOfAReply", {{"+OK ready\r\n"}, {"+O"}, {}}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
