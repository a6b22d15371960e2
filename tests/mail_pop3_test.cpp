// The POP3 mail checker as a user runs it with tarnwick-cli, against dovecot's POP3 server in
// a namespace of its own with two test users and their mailboxes.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>

#include "support/cli.h"
#include "support/service_host.h"

using namespace testsupport;

namespace {

constexpr char kPop[] = "127.0.110.1";

std::string Message(int number) {
    return "From: sender@example.test\nTo: alice@example.test\nSubject: note " +
           std::to_string(number) + "\n\nHello.\n";
}

class MailPop3Test : public CServiceHostSuite<MailPop3Test> {
public:
    static std::unique_ptr<CServiceHost> MakeHost() {
        auto host = std::make_unique<CServiceHost>("mail", std::vector<std::string>{kPop},
                                                   "127.0.110.1 pophost\n");
        if (!host->Ok()) return nullptr;
        const std::string folder = host->Folder();
        // alice has three messages, bob none.
        for (const char* user : {"alice", "bob"}) {
            for (const char* sub : {"cur", "new", "tmp"}) {
                std::filesystem::create_directories(folder + "/" + user + "/Maildir/" + sub);
            }
        }
        bool ready = true;
        for (int i = 1; i <= 3; ++i) {
            ready = ready &&
                    host->WriteFile("alice/Maildir/new/100" + std::to_string(i) + ".M1P1.pophost",
                                    Message(i));
        }
        ready = ready && Shell("chown -R 65534:65534 " + folder + "/alice " + folder + "/bob") &&
                host->WriteFile("users", "alice:{PLAIN}wonder:65534:65534::" + folder +
                                             "/alice\nbob:{PLAIN}builder:65534:65534::" + folder +
                                             "/bob\n") &&
                host->WriteFile("dovecot.conf", Config(folder)) &&
                host->Start({"dovecot", "-F", "-c", folder + "/dovecot.conf"}, "dovecot.out",
                            std::string(kPop) + ":110");
        return ready ? std::move(host) : nullptr;
    }

    static std::string Config(const std::string& folder) {
        return "protocols = pop3\nlisten = " + std::string(kPop) +
               "\nssl = no\ndisable_plaintext_auth = no\n"
               "base_dir = " +
               folder + "/run\nlog_path = " + folder +
               "/dovecot.log\n"
               "mail_location = maildir:~/Maildir\n"
               "default_login_user = nobody\ndefault_internal_user = nobody\n"
               "first_valid_uid = 1\n"
               "passdb {\ndriver = passwd-file\nargs = " +
               folder +
               "/users\n}\n"
               "userdb {\ndriver = passwd-file\nargs = " +
               folder +
               "/users\n}\n"
               "service pop3-login {\nchroot =\n}\nservice anvil {\nchroot =\n}\n";
    }

    CRunResult AddAccount(const std::string& profile, const std::string& host,
                          const std::string& user, const std::string& password) {
        return s_host->RunCli(folders, {"--add-mail-account", profile, host, "110", user},
                              password + "\n");
    }
    // The size of a message as the server counts it, with CRLF line ends.
    static std::uint32_t ServerSize(const std::string& text) {
        return static_cast<std::uint32_t>(text.size() + std::count(text.begin(), text.end(), '\n'));
    }
};

TEST_F(MailPop3Test, PassOverTwoAccountsStoresTotalsAndCountsNewMail) {
    ASSERT_EQ(AddAccount("Alice", "pophost", "alice", "wonder").status, 0);
    ASSERT_EQ(AddAccount("Bob", kPop, "bob", "builder").status, 0);
    const std::uint32_t bytes = ServerSize(Message(1)) * 3;
    CRunResult run = Run({"--log-files", "yes", "--check-mail"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "Alice\t3 messages\t" + std::to_string(bytes) + " bytes\t3 new\t" +
                           std::to_string(bytes) +
                           " new bytes\n"
                           "Bob\t0 messages\t0 bytes\t0 new\t0 new bytes\n");
}

TEST_F(MailPop3Test, WrongPasswordFailsThatAccountAndTheLogMasksThePassword) {
    std::filesystem::create_directories(folders.Config());
    std::ofstream(folders.Config() + "/Tarnwick.conf")
        << "[Mail]\nI Leave My Mail On Server=dword:1\n";
    ASSERT_EQ(AddAccount("Wrong", kPop, "alice", "not-it").status, 0);
    ASSERT_EQ(AddAccount("Right", kPop, "alice", "wonder").status, 0);
    const std::uint32_t bytes = ServerSize(Message(1)) * 3;
    CRunResult run = Run({"--log-files", "yes", "--check-mail"});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.out, "Wrong\tfailed\nRight\t3 messages\t" + std::to_string(bytes) +
                           " bytes\t3 new\t" + std::to_string(bytes) +
                           " new bytes\nThe mail check ended with an error.\n");
    const std::string log = folders.ReadDataFile("CheckForMail.log");
    EXPECT_EQ(log.find("not-it"), std::string::npos);
    EXPECT_EQ(log.find("wonder"), std::string::npos);
    const std::string date = "[A-Z][a-z]+day, [A-Z][a-z]+ \\d\\d, \\d{4} \\d\\d:\\d\\d:\\d\\d";
    const std::string account =
        "Resolving 127.0.110.1\r\nCreating Mail stream socket\r\n"
        "Connected to 127.0.110.1\r\n\\(\\d+\\) \\+OK [^\r]*\r\n\r\n"
        "\\(12\\) USER alice\r\n\r\n\\(\\d+\\) \\+OK\r\n\r\n";
    EXPECT_TRUE(std::regex_search(
        log,
        std::regex("\r\n--- " + date + "\r\nChecking Account: Wrong\r\n" + account +
                   "\\(13\\) PASS SSSssst\r\n\r\n\\(\\d+\\) -ERR [^\r]*\r\n\r\n"
                   "Closing CheckForMail stream Socket\r\n"
                   "\r\n--- " +
                   date + "\r\nChecking Account: Right\r\n" + account +
                   "\\(13\\) PASS SSSssst\r\n\r\n\\(\\d+\\) \\+OK [^\r]*\r\n\r\n"
                   "\\(6\\) STAT\r\n\r\n\\(\\d+\\) \\+OK 3 " +
                   std::to_string(bytes) +
                   "\r\n\r\n\\(6\\) QUIT\r\n\r\n\\(\\d+\\) \\+OK[^\r]*\r\n\r\n"
                   "This account has 3 messages for a total size of " +
                   std::to_string(bytes) + " bytes\r\nClosing CheckForMail stream Socket\r\n$")))
        << log;
}

TEST_F(MailPop3Test, ConnectWithoutAnswerEndsTheWholePassAtTheTimeOut) {
    // Port 111 of the server's address drops every packet: the connect is never answered.
    ASSERT_TRUE(
        s_host->Netns().Exec("nft add table ip silent && nft add chain ip silent in "
                             "'{ type filter hook input priority 0; }' && nft add rule ip silent "
                             "in tcp dport 111 drop"));
    ASSERT_EQ(
        s_host->RunCli(folders, {"--add-mail-account", "Silent", kPop, "111", "alice"}, "wonder\n")
            .status,
        0);
    ASSERT_EQ(AddAccount("Later", kPop, "alice", "wonder").status, 0);
    const auto start = std::chrono::steady_clock::now();
    CRunResult run = Run({"--log-files", "yes", "--connect-timeout", "300", "--check-mail"});
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    s_host->Netns().Exec("nft delete table ip silent");
    EXPECT_EQ(run.out, "");  // the pass ended before any account was finished
    const std::string log = folders.ReadDataFile("CheckForMail.log");
    EXPECT_NE(log.find("Creating Mail stream socket\r\nTimeout while connecting to 127.0.110.1\r\n"
                       "Closing CheckForMail stream Socket\r\n"),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("Checking Account: Later"), std::string::npos) << log;
}

TEST_F(MailPop3Test, MailCountsAsNewUntilMarkedReadOnlyWhenLeftOnTheServer) {
    const std::string bytes = std::to_string(ServerSize(Message(1)) * 3);
    const std::string allNew =
        "Alice\t3 messages\t" + bytes + " bytes\t3 new\t" + bytes + " new bytes\n";
    const std::string noneNew = "Alice\t3 messages\t" + bytes + " bytes\t0 new\t0 new bytes\n";
    for (const bool leave : {true, false}) {
        SCOPED_TRACE(leave ? "left on the server" : "not left on the server");
        CCliFolders own;
        std::filesystem::create_directories(own.Config());
        std::ofstream(own.Config() + "/Tarnwick.conf")
            << "[Mail]\nI Leave My Mail On Server=dword:" << leave << "\n";
        auto run = [&](const std::vector<std::string>& arguments, const std::string& input = "") {
            return s_host->RunCli(own, arguments, input);
        };
        ASSERT_EQ(run({"--add-mail-account", "Alice", kPop, "110", "alice"}, "wonder\n").status, 0);
        EXPECT_EQ(run({"--check-mail"}).out, allNew);
        EXPECT_EQ(run({"--check-mail"}).out, allNew);  // still not seen
        EXPECT_EQ(run({"--new-mail"}).out,
                  "Mail Account\t# Msgs\t# Bytes\nAlice\t3\t" + bytes + "\n");
        EXPECT_EQ(run({"--mark-mail-read"}).status, 0);
        EXPECT_EQ(run({"--check-mail"}).out, leave ? noneNew : allNew);
        EXPECT_EQ(run({"--new-mail"}).out,
                  leave ? "Mail Account\t# Msgs\t# Bytes\n"
                        : "Mail Account\t# Msgs\t# Bytes\nAlice\t3\t" + bytes + "\n");
    }
}

}  // namespace
