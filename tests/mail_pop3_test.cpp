// The POP3 mail checker as a user runs it with tarnwick-cli, against dovecot's POP3 server in
// a namespace of its own with two test users and their mailboxes: one server in the clear, one
// with TLS (POP3S on 995, STLS on 110) and a certificate from a CA the fixture makes.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>

#include "support/certificates.h"
#include "support/cli.h"
#include "support/service_host.h"

using namespace testsupport;

namespace {

constexpr char kPop[] = "127.0.110.1";
constexpr char kSecurePop[] = "127.0.110.2";  // "securehost" in its certificate, "otherhost" not
// The same servers on IPv6 too; the certificate names "securehost6" and this address.
constexpr char kPop6[] = "fd00:110::1";
constexpr char kSecurePop6[] = "fd00:110::2";
constexpr char kMisnamedPop6[] = "fd00:110::3";  // the TLS server too, not in its certificate

// For the numbers 1 to 3 the messages differ in one digit and have the same size, so the tests
// take three times the size of the first as the total. A number with two digits would break that.
std::string Message(int number) {
    return "From: sender@example.test\nTo: alice@example.test\nSubject: note " +
           std::to_string(number) + "\n\nHello.\n";
}

class MailPop3Test : public CServiceHostSuite<MailPop3Test> {
public:
    static std::unique_ptr<CServiceHost> MakeHost() {
        // securehost and otherhost share an address, so the name alone decides whether the
        // certificate fits.
        auto host = std::make_unique<CServiceHost>(
            "mail", std::vector<std::string>{kPop, kSecurePop, kPop6, kSecurePop6, kMisnamedPop6},
            "127.0.110.1 pophost\n127.0.110.2 securehost\n127.0.110.2 otherhost\n"
            "fd00:110::1 pophost6\nfd00:110::2 securehost6\n");
        if (!host->Ok()) return nullptr;
        const std::string folder = host->Folder();
        // alice has three messages, bob none.
        for (const char* user : {"alice", "bob"}) {
            // A Maildir has these three folders. bob's stay empty, which gives an account with
            // zero messages.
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
        // The order matters: the chown comes after the messages are written, so that it reaches
        // them, and it sets the user and group 65534 that the users file names for both mailboxes.
        // Certificates and configurations have to exist before dovecot starts. A step that fails
        // stops those after it and makes the result null.
        ready = ready && Shell("chown -R 65534:65534 " + folder + "/alice " + folder + "/bob") &&
                host->WriteFile("users", "alice:{PLAIN}wonder:65534:65534::" + folder +
                                             "/alice\nbob:{PLAIN}builder:65534:65534::" + folder +
                                             "/bob\n") &&
                MakeCertificates(*host) &&
                host->WriteFile("dovecot.conf",
                                host->DovecotConfig(std::string(kPop) + ", " + kPop6, "")) &&
                host->WriteFile("dovecot-tls.conf",
                                host->DovecotConfig(std::string(kSecurePop) + ", " + kSecurePop6 +
                                                        ", " + kMisnamedPop6,
                                                    "-tls")) &&
                host->Start({"dovecot", "-F", "-c", folder + "/dovecot.conf"}, "dovecot.out",
                            std::string(kPop) + ":110") &&
                host->Start({"dovecot", "-F", "-c", folder + "/dovecot-tls.conf"},
                            "dovecot-tls.out", std::string(kSecurePop) + ":995") &&
                WaitFor([&] {
                    // Start was given one address of the TLS server; this waits for the last one
                    // in its configuration too. grep takes the text as fixed, since the brackets
                    // around the address would otherwise form a character class.
                    return host->Netns().Exec("ss -H -n -lt | grep -qF ' [" +
                                              std::string(kMisnamedPop6) + "]:995 '");
                });
        return ready ? std::move(host) : nullptr;
    }

    // ca.pem signed server.pem (securehost and its address); other-ca.pem signed nothing.
    static bool MakeCertificates(const CServiceHost& host) {
        // otherhost and kMisnamedPop6 are not among the names though both reach this server, which
        // gives the tests a certificate with a good signature that does not fit the host.
        return MakeTestCertificates(host.Folder(), "securehost",
                                    "DNS:securehost,IP:" + std::string(kSecurePop) +
                                        ",DNS:securehost6,IP:" + kSecurePop6);
    }

    // security: the word for --mail-security, "" for the default of the port.
    CRunResult AddAccount(const std::string& profile, const std::string& host,
                          const std::string& user, const std::string& password,
                          const std::string& port = "110", const std::string& security = "") {
        // The password goes in on standard input, ended by a line feed, and does not appear among
        // the arguments. Without a security word the option is left out and the port decides: 995
        // means TLS from the start, 110 the clear.
        std::vector<std::string> arguments = {"--add-mail-account", profile, host, port, user};
        if (!security.empty()) arguments.insert(arguments.end(), {"--mail-security", security});
        return s_host->RunCli(folders, arguments, password + "\n");
    }
    // A pass with log files whose trust store is the CA file of the fixture named.
    CRunResult CheckMailTrusting(const std::string& caFile) {
        // OpenSSL takes its trust store from these two variables. Both are set, because the
        // system's certificate folder would otherwise stay in use beside the file. OpenSSL looks
        // in the folder by hashed names, so ca.pem is not picked up from there when other-ca.pem
        // is the file.
        return s_host->RunCli(folders, {"--log-files", "yes", "--check-mail"}, "",
                              {"SSL_CERT_FILE=" + s_host->Folder() + "/" + caFile,
                               "SSL_CERT_DIR=" + s_host->Folder()});
    }
    // The size of a message as the server counts it, with CRLF line ends.
    static std::uint32_t ServerSize(const std::string& text) {
        // One byte is added for the CR of each line. Message(1) has 73 characters, 5 of them line
        // feeds, so it counts as 78 bytes, and alice's three messages come to 234.
        return static_cast<std::uint32_t>(text.size() + std::count(text.begin(), text.end(), '\n'));
    }
};

TEST_F(MailPop3Test, PassOverTwoAccountsStoresTotalsAndCountsNewMail) {
    // One account is reached by name and one by address. The output follows the order in which
    // they were added.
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
    folders.WriteSettings("[Mail]\nI Leave My Mail On Server=dword:1\n");
    // The failing account comes first, so the line of the second shows that the pass went on. One
    // failure is still enough for status 1.
    ASSERT_EQ(AddAccount("Wrong", kPop, "alice", "not-it").status, 0);
    ASSERT_EQ(AddAccount("Right", kPop, "alice", "wonder").status, 0);
    const std::uint32_t bytes = ServerSize(Message(1)) * 3;
    CRunResult run = Run({"--log-files", "yes", "--check-mail"});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.out, "Wrong\tfailed\nRight\t3 messages\t" + std::to_string(bytes) +
                           " bytes\t3 new\t" + std::to_string(bytes) +
                           " new bytes\nThe mail check ended with an error.\n");
    // The document tells the failed account apart; the closing line goes to standard error.
    const CRunResult json = Run({"--check-mail", "--format", "json"});
    EXPECT_EQ(json.status, 1);
    EXPECT_EQ(json.err, "The mail check ended with an error.\n");
    // A failed account has null in place of its totals, which keeps it apart from an empty mailbox
    // with its zeros. The brackets are escaped because the expected value is a pattern.
    const CRunResult checked = CheckMachineOutput(
        json.out,
        {"document", "mail-check", "--end", "reason=\"failed\"", "--end", "status=1", "--member",
         R"(accounts=\[\{"account": "Wrong", "failed": true, "messages": null, "bytes": null, )"
         R"("new_messages": null, "new_bytes": null\}, \{"account": "Right", "failed": false, )"
         R"("messages": 3, "bytes": )" + std::to_string(bytes) + R"(, "new_messages": 3, )"
         R"("new_bytes": )" + std::to_string(bytes) + R"(\}\])"});
    EXPECT_EQ(checked.status, 0) << checked.out << checked.err;
    const std::string log = folders.ReadDataFile("CheckForMail.log");
    EXPECT_EQ(log.find("not-it"), std::string::npos);
    EXPECT_EQ(log.find("wonder"), std::string::npos);
    const std::string date = "[A-Z][a-z]+day, [A-Z][a-z]+ \\d\\d, \\d{4} \\d\\d:\\d\\d:\\d\\d";
    // The dialogue up to the password is the same for both accounts. The number in front is the
    // length of the line with its CR and LF: "USER alice" has 10 characters, so 12. The password
    // line shows 14, the length with the seven mask characters; with either real password it would
    // be 13, so the log does not tell the length of the password either.
    const std::string account =
        "Resolving 127.0.110.1\r\nCreating Mail stream socket\r\n"
        "Connected to 127.0.110.1\r\n\\(\\d+\\) \\+OK [^\r]*\r\n\r\n"
        "\\(12\\) USER alice\r\n\r\n\\(\\d+\\) \\+OK\r\n\r\n";
    // After -ERR the socket is closed with neither STAT nor QUIT, while the good login goes on
    // through both. The total that STAT reports has to match the sum computed from the messages.
    EXPECT_TRUE(std::regex_search(
        log,
        std::regex("\r\n--- " + date + "\r\nChecking Account: Wrong\r\n" + account +
                   "\\(14\\) PASS SSSssst\r\n\r\n\\(\\d+\\) -ERR [^\r]*\r\n\r\n"
                   "Closing CheckForMail stream Socket\r\n"
                   "\r\n--- " +
                   date + "\r\nChecking Account: Right\r\n" + account +
                   "\\(14\\) PASS SSSssst\r\n\r\n\\(\\d+\\) \\+OK [^\r]*\r\n\r\n"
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
    // This account would succeed, so its absence from the log and the output shows that the pass
    // stopped at the one before it.
    ASSERT_EQ(AddAccount("Later", kPop, "alice", "wonder").status, 0);
    const auto start = std::chrono::steady_clock::now();
    CRunResult run = Run({"--log-files", "yes", "--connect-timeout", "300", "--check-mail"});
    // Left to itself, Linux by default retries a connect for about two minutes, so an end within
    // ten seconds shows that the option took effect.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    // The namespace is shared by the whole suite, and the table would go on dropping packets in
    // later tests. It is removed before the checks, whatever their outcome.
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
        // Fresh folders for each round, or the messages marked as read in the first would carry
        // over into the second.
        CCliFolders own;
        own.WriteSettings("[Mail]\nI Leave My Mail On Server=dword:" + std::to_string(leave) +
                          "\n");
        auto run = [&](const std::vector<std::string>& arguments, const std::string& input = "") {
            return s_host->RunCli(own, arguments, input);
        };
        ASSERT_EQ(run({"--add-mail-account", "Alice", kPop, "110", "alice"}, "wonder\n").status, 0);
        EXPECT_EQ(run({"--check-mail"}).out, allNew);
        // A check alone does not mark anything as read, so a second one reports the same new mail.
        EXPECT_EQ(run({"--check-mail"}).out, allNew);  // still not seen
        EXPECT_EQ(run({"--new-mail"}).out,
                  "Mail Account\t# Msgs\t# Bytes\nAlice\t3\t" + bytes + "\n");
        const CRunResult listed = CheckMachineOutput(
            run({"--new-mail", "--format", "jsonl"}).out,
            {"document", "new-mail", "--member",
             R"(accounts=\[\{"account": "Alice", "messages": 3, "bytes": )" + bytes + R"(\}\])"});
        EXPECT_EQ(listed.status, 0) << listed.out << listed.err;
        EXPECT_EQ(run({"--mark-mail-read"}).status, 0);
        // The marks count only while mail stays on the server. With the setting at 0 the same
        // three messages are new again, although they were just marked.
        EXPECT_EQ(run({"--check-mail"}).out, leave ? noneNew : allNew);
        // An account without new mail is left out of the list, so the heading stands alone.
        EXPECT_EQ(run({"--new-mail"}).out,
                  leave ? "Mail Account\t# Msgs\t# Bytes\n"
                        : "Mail Account\t# Msgs\t# Bytes\nAlice\t3\t" + bytes + "\n");
    }
}

// The dialogue after "Connected to": the same lines as in the clear once TLS is up.
std::string LoginLines() {
    // A pattern for alice's login, since it expects three messages; the byte totals are left open.
    // It starts at USER, the point from which POP3S and STLS sessions look alike.
    return "\\(12\\) USER alice\r\n\r\n\\(\\d+\\) \\+OK\r\n\r\n\\(14\\) PASS SSSssst\r\n\r\n"
           "\\(\\d+\\) \\+OK [^\r]*\r\n\r\n\\(6\\) STAT\r\n\r\n\\(\\d+\\) \\+OK 3 \\d+\r\n\r\n"
           "\\(6\\) QUIT\r\n\r\n\\(\\d+\\) \\+OK[^\r]*\r\n\r\n"
           "This account has 3 messages for a total size of \\d+ bytes\r\n"
           "Closing CheckForMail stream Socket\r\n";
}

TEST_F(MailPop3Test, Pop3sAndStlsPassesLogInOverTls) {
    // Port 995 without a security word has to choose TLS by itself. On port 110 the word stls is
    // needed, or the session would stay in the clear.
    ASSERT_EQ(AddAccount("Secure", "securehost", "alice", "wonder", "995").status, 0);
    ASSERT_EQ(AddAccount("Upgraded", kSecurePop, "alice", "wonder", "110", "stls").status, 0);
    const std::string bytes = std::to_string(ServerSize(Message(1)) * 3);
    CRunResult run = CheckMailTrusting("ca.pem");
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string totals =
        "\t3 messages\t" + bytes + " bytes\t3 new\t" + bytes + " new bytes\n";
    EXPECT_EQ(run.out, "Secure" + totals + "Upgraded" + totals);
    const std::string log = folders.ReadDataFile("CheckForMail.log");
    EXPECT_EQ(log.find("wonder"), std::string::npos);
    const std::string established = "TLS established with ([a-z0-9.]+) \\(TLSv1\\.[23]\\)\r\n";
    // With POP3S the handshake comes first and the server's greeting arrives inside TLS. A host
    // given by name has an extra "Connecting to" line.
    EXPECT_TRUE(std::regex_search(
        log, std::regex("Checking Account: Secure\r\nResolving securehost\r\nConnecting to "
                        "securehost\r\nCreating Mail stream socket\r\nConnected to securehost\r\n" +
                        established + "\\(\\d+\\) \\+OK [^\r]*\r\n\r\n" + LoginLines())))
        << log;
    // With STLS the greeting comes in the clear, then the command of 6 bytes (4 and the line end),
    // its +OK and the handshake. USER follows directly, as the server sends no second greeting.
    EXPECT_TRUE(std::regex_search(
        log, std::regex("Checking Account: Upgraded\r\nResolving 127.0.110.2\r\nCreating Mail "
                        "stream socket\r\nConnected to 127.0.110.2\r\n\\(\\d+\\) \\+OK [^\r]*\r\n"
                        "\r\n\\(6\\) STLS\r\n\r\n\\(\\d+\\) \\+OK [^\r]*\r\n\r\n" +
                        established + LoginLines())))
        << log;
}

// The log lines of one account, from its "Checking Account" line to the next account's.
std::string AccountLines(const std::string& log, const std::string& account) {
    // The line end after the name keeps an account from matching a longer name that starts the
    // same.
    const std::size_t start = log.find("Checking Account: " + account + "\r\n");
    if (start == std::string::npos) return "";
    // The separator is searched from this account's first line on, so the one found belongs to the
    // next account. For the last account find gives npos, and npos minus start is a huge count
    // that substr cuts to the end of the log.
    return log.substr(start, log.find("\r\n--- ", start) - start);
}

// Every failure of TLS ends that account before the user name goes out; the pass goes on.
TEST_F(MailPop3Test, TlsFailuresEndTheAccountBeforeTheLogin) {
    ASSERT_EQ(AddAccount("Secure", "securehost", "alice", "wonder", "995").status, 0);
    ASSERT_EQ(AddAccount("Upgraded", "securehost", "alice", "wonder", "110", "stls").status, 0);
    ASSERT_EQ(AddAccount("Misnamed", "otherhost", "alice", "wonder", "995").status, 0);
    ASSERT_EQ(AddAccount("NoStls", "pophost", "alice", "wonder", "110", "stls").status, 0);
    ASSERT_EQ(AddAccount("PlainPort", "pophost", "alice", "wonder", "110", "pop3s").status, 0);
    // Added last and without TLS: its line shows that the pass went on after the failures before
    // it.
    ASSERT_EQ(AddAccount("Plain", "pophost", "bob", "builder").status, 0);
    const std::string untrusted = " failed: unable to get local issuer certificate";
    // The server without TLS refuses STLS; TLS on its plain port meets its greeting.
    const std::string refused = "\\(6\\) STLS\r\n\r\n\\(\\d+\\) -ERR [^\r]*\r\n";
    // The handshake reads the greeting "+OK ..." where a TLS record should start, and OpenSSL
    // reports its bytes as a wrong version.
    const std::string plainPort = "TLS handshake with pophost failed: wrong version number";
    // An account missing from the map is expected to succeed. With other-ca.pem the chain fails
    // first, so Misnamed reports the issuer and not its name; with ca.pem the chain holds and the
    // name is what remains. NoStls and PlainPort fail alike in both cases, as they do not get as
    // far as a certificate.
    struct {
        const char* trusted;
        std::map<std::string, std::string> failures;  // account: the end of its log lines
    } cases[] = {
        {"other-ca.pem",
         {{"Secure", "TLS handshake with securehost" + untrusted},
          {"Upgraded", "TLS handshake with securehost" + untrusted},
          {"Misnamed", "TLS handshake with otherhost" + untrusted},
          {"NoStls", refused},
          {"PlainPort", plainPort}}},
        {"ca.pem",
         {{"Misnamed", "TLS handshake with otherhost failed: hostname mismatch"},
          {"NoStls", refused},
          {"PlainPort", plainPort}}},
    };
    const std::string bytes = std::to_string(ServerSize(Message(1)) * 3);
    for (const auto& c : cases) {
        CRunResult run = CheckMailTrusting(c.trusted);
        EXPECT_EQ(run.status, 1) << run.err;
        std::string out;
        // The list gives the order in which the accounts were added, which is that of the output.
        // The map cannot serve for it, as it sorts by name: Misnamed would come first.
        for (const char* account : {"Secure", "Upgraded", "Misnamed", "NoStls", "PlainPort"}) {
            out += account +
                   (c.failures.count(account)
                        ? std::string("\tfailed\n")
                        : "\t3 messages\t" + bytes + " bytes\t3 new\t" + bytes + " new bytes\n");
        }
        EXPECT_EQ(run.out, out +
                               "Plain\t0 messages\t0 bytes\t0 new\t0 new bytes\n"
                               "The mail check ended with an error.\n");
        // AccountLines takes the first match, so this relies on each pass starting the log afresh.
        // In a log that grew, the second case would find the lines of the first.
        const std::string log = folders.ReadDataFile("CheckForMail.log");
        for (const auto& [account, end] : c.failures) {
            const std::string lines = AccountLines(log, account);
            // The closing line has to follow the failure directly and end the account's lines.
            // This check also fails on an empty text, on which the two below would pass for an
            // account missing from the log.
            EXPECT_TRUE(std::regex_search(
                lines, std::regex(end + "\r\nClosing CheckForMail stream Socket\r\n$")))
                << c.trusted << ": " << lines;
            EXPECT_EQ(lines.find("USER"), std::string::npos) << lines;
            EXPECT_EQ(lines.find("PASS"), std::string::npos) << lines;
        }
    }
}

// An account's host may be an IPv6 address, bare or in brackets, or a name with one.
TEST_F(MailPop3Test, AccountsOnIPv6Hosts) {
    ASSERT_EQ(AddAccount("Bare", kPop6, "alice", "wonder").status, 0);
    ASSERT_EQ(AddAccount("Bracketed", "[fd00:110::1]", "bob", "builder").status, 0);
    ASSERT_EQ(AddAccount("Named", "pophost6", "alice", "wonder").status, 0);
    const std::string bytes = std::to_string(ServerSize(Message(1)) * 3);
    CRunResult run = Run({"--log-files", "yes", "--check-mail"});
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string alice = "\t3 messages\t" + bytes + " bytes\t3 new\t" + bytes + " new bytes\n";
    EXPECT_EQ(run.out,
              "Bare" + alice + "Bracketed\t0 messages\t0 bytes\t0 new\t0 new bytes\nNamed" + alice);
    const std::string log = folders.ReadDataFile("CheckForMail.log");
    // An address goes straight from resolving to creating the socket; the name below has a
    // "Connecting to" line in between.
    EXPECT_NE(AccountLines(log, "Bare")
                  .find("Resolving fd00:110::1\r\nCreating Mail stream "
                        "socket\r\nConnected to fd00:110::1\r\n"),
              std::string::npos)
        << log;
    // The log repeats the host as it was typed, brackets included.
    EXPECT_NE(AccountLines(log, "Bracketed").find("Connected to [fd00:110::1]\r\n"),
              std::string::npos)
        << log;
    EXPECT_NE(AccountLines(log, "Named")
                  .find("Resolving pophost6\r\nConnecting to pophost6\r\n"
                        "Creating Mail stream socket\r\n"),
              std::string::npos)
        << log;
}

// The certificate is checked against the IPv6 address (in brackets too) or the name typed.
TEST_F(MailPop3Test, TlsToIPv6Hosts) {
    ASSERT_EQ(AddAccount("Secure", kSecurePop6, "alice", "wonder", "995").status, 0);
    ASSERT_EQ(AddAccount("Bracketed", "[fd00:110::2]", "alice", "wonder", "995").status, 0);
    ASSERT_EQ(AddAccount("Upgraded", "securehost6", "alice", "wonder", "110", "stls").status, 0);
    // This address leads to the same server and the same certificate as the three accounts before
    // it, so nothing but the address can make it fail.
    ASSERT_EQ(AddAccount("Misnamed", kMisnamedPop6, "alice", "wonder", "995").status, 0);
    const std::string bytes = std::to_string(ServerSize(Message(1)) * 3);
    CRunResult run = CheckMailTrusting("ca.pem");
    EXPECT_EQ(run.status, 1) << run.err;
    const std::string totals =
        "\t3 messages\t" + bytes + " bytes\t3 new\t" + bytes + " new bytes\n";
    EXPECT_EQ(run.out, "Secure" + totals + "Bracketed" + totals + "Upgraded" + totals +
                           "Misnamed\tfailed\nThe mail check ended with an error.\n");
    const std::string log = folders.ReadDataFile("CheckForMail.log");
    EXPECT_EQ(log.find("wonder"), std::string::npos);
    EXPECT_NE(AccountLines(log, "Secure").find("TLS established with fd00:110::2 (TLSv1."),
              std::string::npos)
        << log;
    // The certificate holds the bare address, so the brackets must not take part in the
    // comparison, though the log keeps them.
    EXPECT_NE(AccountLines(log, "Bracketed").find("TLS established with [fd00:110::2] (TLSv1."),
              std::string::npos)
        << log;
    EXPECT_NE(AccountLines(log, "Upgraded").find("TLS established with securehost6 (TLSv1."),
              std::string::npos)
        << log;
    // OpenSSL has a separate error for addresses; the mismatch of otherhost in the test above is
    // reported as one of the hostname.
    EXPECT_NE(AccountLines(log, "Misnamed")
                  .find("TLS handshake with fd00:110::3 failed: IP address mismatch"),
              std::string::npos)
        << log;
}

TEST_F(MailPop3Test, AnUnknownSecurityWordIsAUsageError) {
    // "tls" is not one of the accepted words. Status 2 tells the wrong call from a mail check that
    // failed, which gives 1.
    CRunResult run = AddAccount("Odd", "securehost", "alice", "wonder", "995", "tls");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("--mail-security needs plain, pop3s or stls"), std::string::npos);
    EXPECT_EQ(Run({"--check-mail"}).out, "");  // nothing was stored
}

}  // namespace
