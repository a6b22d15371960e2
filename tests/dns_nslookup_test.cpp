// NSLookUp as a user runs it: tarnwick-cli inside a network namespace of its own, against a real
// name server (named from Debian's bind9) that serves test zones on the namespace's loopback.
// 127.0.0.1 sends many records per zone-transfer message (today's servers), 127.0.0.2 one record
// per message (the old style); fd00:77::53 is the first over IPv6, and nothing listens on
// fd00:77::99. The namespace's resolv.conf names the same server and its hosts
// file gives the names of the platform look-ups, so nothing leaves the namespace.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

#include "support/cli.h"
#include "support/netns.h"
#include "support/process.h"

using namespace testsupport;

namespace {

// Runs the look-up program against a real name server and compares what it prints, logs and traces
// with known zone data, and in places with what dig gets from the same server. The texts and
// functions up to NamedConf make the zone files and the server's configuration; the fixture writes
// them once, starts the server and waits until it answers. Each test then goes through Run, which
// writes the settings and starts the program inside the namespace. The zone data and the expected
// texts belong together: a changed record, TTL or count has to be changed in the tests too.
constexpr char kExampleZone[] = R"($TTL 86400
@       IN SOA ns1.example.test. hostmaster.example.test. ( 2024010101 3600 900 604800 0 )
        IN NS ns1.example.test.
        IN MX 10 mail.example.test.
ns1     IN A 127.0.0.1
host    IN A 10.0.0.1
host    IN AAAA 3ffe:b00::1
host6   IN AAAA 2001:db8::1
mail    IN A 10.0.0.25
www     IN CNAME host.example.test.
zero 0  IN A 10.0.0.2
text    IN TXT "first string" "second string"
hinfo   IN HINFO "PDP-11" "UNIX"
minfo   IN MINFO admin.example.test. errors.example.test.
rp      IN RP admin.example.test. text.example.test.
wks     IN WKS 10.0.0.1 6 25 80
mb      IN MB host.example.test.
mg      IN MG admin.example.test.
mr      IN MR admin.example.test.
)";

// Loaded as 2.1.10.in-addr.arpa, so the relative name 3 stands for 3.2.1.10.in-addr.arpa, the
// reverse name of 10.1.2.3.
constexpr char kReverseZone[] = R"($TTL 3600
@ IN SOA ns1.example.test. hostmaster.example.test. ( 1 3600 900 604800 0 )
  IN NS ns1.example.test.
3 IN PTR host.example.test.
)";

// 2001:db8::/32 under ip6.arpa: a name for 2001:db8::1.
constexpr char kIPv6ReverseZone[] = R"($TTL 3600
@ IN SOA ns1.example.test. hostmaster.example.test. ( 1 3600 900 604800 0 )
  IN NS ns1.example.test.
1.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0 IN PTR host6.example.test.
)";

// Both addresses are put on the loopback, but the server's configuration lists just this one.
constexpr char kIPv6Server[] = "fd00:77::53";
// It has to be a local address although nothing listens on it: the namespace's own kernel then
// answers with a port unreachable or a refused connection, and the tests need not wait for
// silence.
constexpr char kIPv6Closed[] = "fd00:77::99";

// The zone transfer tests add 4 to this for the records that BigZone writes around the hosts and
// the repeated SOA.
constexpr int kBigZoneHosts = 3000;

// Builds a zone that needs many messages to transfer. The names carry no final dot, so they are
// relative to the zone: h0 becomes h0.big.test.
std::string BigZone() {
    std::string zone =
        "$TTL 3600\n@ IN SOA ns1 hostmaster ( 1 3600 900 604800 0 )\n  IN NS ns1\nns1 IN A "
        "127.0.0.1\n";
    for (int i = 0; i < kBigZoneHosts; ++i) {
        // The index is split over the last two octets so that neither passes 255: 2999 is 11 * 256
        // + 183, which makes h2999 the address 10.1.11.183.
        zone += "h" + std::to_string(i) + " IN A 10.1." + std::to_string(i / 256) + "." +
                std::to_string(i % 256) + "\n";
    }
    return zone;
}

// Sixty addresses for one name: more than a reply over UDP without EDNS holds.
std::string WideZone() {
    std::string zone =
        "$TTL 3600\n@ IN SOA ns1 hostmaster ( 1 3600 900 604800 0 )\n  IN NS ns1\nns1 IN A "
        "127.0.0.1\n";
    // With its name compressed to a 2-byte pointer an A record takes 16 bytes, so sixty take 960,
    // well over the 512 bytes of a plain UDP reply.
    for (int i = 1; i <= 60; ++i) zone += "many IN A 10.2.0." + std::to_string(i) + "\n";
    return zone;
}

std::string NamedConf(const std::string& folder) {
    // Some options shape the expected texts. Without recursion the replies say Recursion
    // Available=No, and minimal responses leave out the extra sections that would otherwise follow
    // the answer, where the tests expect the output to end. The transfer right given to any client
    // here is taken back for refused.test, which shares the example zone's file.
    return "options {\n  directory \"" + folder +
           "\";\n  pid-file none;\n  session-keyfile none;\n"
           "  listen-on port 53 { 127.0.0.1; 127.0.0.2; };\n  listen-on-v6 { " +
           kIPv6Server +
           "; };\n"
           "  recursion no;\n  minimal-responses yes;\n  allow-transfer { any; };\n"
           "  dnssec-validation no;\n  notify no;\n};\ncontrols { };\n"
           "view \"old\" {\n  match-destinations { 127.0.0.2; };\n"
           "  transfer-format one-answer;\n"
           "  zone \"big.test\" { type primary; file \"big.zone\"; };\n};\n"
           "view \"new\" {\n  match-destinations { any; };\n"
           "  zone \"example.test\" { type primary; file \"example.zone\"; };\n"
           "  zone \"2.1.10.in-addr.arpa\" { type primary; file \"reverse.zone\"; };\n"
           "  zone \"8.b.d.0.1.0.0.2.ip6.arpa\" { type primary; file \"reverse6.zone\"; };\n"
           "  zone \"big.test\" { type primary; file \"big.zone\"; };\n"
           "  zone \"wide.test\" { type primary; file \"wide.zone\"; };\n"
           "  zone \"refused.test\" { type primary; file \"example.zone\"; "
           "allow-transfer { none; }; };\n};\n";
}

// Replaces what the file held before. A failed write is not reported here; it shows later, when
// the server or the program reads the file.
void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::string LocalHostName() {
    char name[100] = {};
    // One byte less than the array is offered, so the last zero stays and a cut-off name still
    // ends. If the call fails, the result is an empty string.
    gethostname(name, sizeof name - 1);
    return name;
}

// One namespace and one server are shared by the whole suite through the static members, because
// starting them for each test would be slow; the program's folders belong to the single test.
// Set-up that stops early leaves s_ready false, and SetUp turns that into a failure of each test.
class NSLookUpNet : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The suite's set-up runs before any SetUp can skip, so it has to check for root itself.
        // Returning here leaves the folder name empty and both pointers null, which the tear-down
        // allows for.
        if (!IsRoot()) return;
        // The process number keeps test processes that run at the same time out of each other's
        // folder.
        s_folder =
            std::filesystem::temp_directory_path() / ("tarnwick-named-" + std::to_string(getpid()));
        std::filesystem::create_directories(s_folder);
        WriteFile(s_folder + "/example.zone", kExampleZone);
        WriteFile(s_folder + "/reverse.zone", kReverseZone);
        WriteFile(s_folder + "/reverse6.zone", kIPv6ReverseZone);
        WriteFile(s_folder + "/big.zone", BigZone());
        WriteFile(s_folder + "/wide.zone", WideZone());
        WriteFile(s_folder + "/named.conf", NamedConf(s_folder));
        s_netns = std::make_unique<CNetns>("dns");
        if (!s_netns->Ok() || !s_netns->Exec("ip addr add 127.0.0.2/32 dev lo") ||
            !s_netns->AddAddress(kIPv6Server + std::string("/128"), "lo") ||
            !s_netns->AddAddress(kIPv6Closed + std::string("/128"), "lo"))
            return;
        const std::string host = LocalHostName();
        s_netns->WriteEtcFile("hosts", "127.0.0.1 localhost\n127.0.0.1 ns.dnstest\n" +
                                           std::string(kIPv6Server) +
                                           " ns6.dnstest\n"
                                           "10.9.0.5 hosted.dnstest hosted-alias.dnstest\n"
                                           "10.9.0.1 " +
                                           host + "\n10.9.0.2 " + host + "\n");
        // One try of one second keeps a look-up that gets no answer short.
        s_netns->WriteEtcFile("resolv.conf",
                              "nameserver 127.0.0.1\noptions timeout:1 attempts:1\n");
        // The option -g keeps the server in the foreground, so that the object holds the running
        // server itself, and sends its messages to standard error, from where they reach the log
        // that SetUp names on failure.
        s_named = std::make_unique<CBackground>(
            std::vector<std::string>{"named", "-c", s_folder + "/named.conf", "-u", "root", "-g"},
            s_netns->Options(), s_folder + "/named.log");
        // Both addresses are asked because each has a socket of its own: an answer on one does not
        // show that the other is open. big.test is the zone that both views serve.
        s_ready = WaitFor([] {
            return !Dig({"@127.0.0.2", "big.test", "SOA"}).empty() &&
                   !Dig({"-6", std::string("@") + kIPv6Server, "big.test", "SOA"}).empty();
        });
    }
    static void TearDownTestSuite() {
        // The server goes first, since it runs inside the namespace and reads from the folder that
        // are removed after it.
        s_named.reset();
        s_netns.reset();
        std::error_code ignored;
        // The name is empty when the suite ran without root. The error code keeps a failed removal
        // from throwing.
        if (!s_folder.empty()) std::filesystem::remove_all(s_folder, ignored);
    }
    void SetUp() override {
        // The skip must come before the check of s_ready, which is false without root and would
        // make the test fail instead.
        if (!IsRoot()) GTEST_SKIP() << "namespaces need root";
        ASSERT_TRUE(s_ready) << "named did not start; see " << s_folder << "/named.log";
    }

    // dig +short in the namespace; "" when it fails.
    static std::string Dig(std::vector<std::string> arguments) {
        // The fixed options go in front of the caller's, and one try of one second makes a failed
        // probe cheap enough to repeat while the server starts.
        arguments.insert(arguments.begin(), {"dig", "+short", "+tries=1", "+time=1"});
        CRunResult run = RunCommand(arguments, s_netns->Options());
        // dig can write its error text to standard output, so the status decides; otherwise the
        // wait in the suite's set-up could take a time-out message for an answer. A name without
        // records also gives an empty string.
        return run.status == 0 ? run.out : "";
    }

    // Runs the CLI in the namespace; short form when verbose is false.
    CRunResult Run(const std::string& parameters, bool verbose = true,
                   std::vector<std::string> options = {}) {
        std::filesystem::create_directories(m_folders.Config());
        // The settings are written anew for each run, so a short run does not change the form of
        // the next one in the same test.
        WriteFile(m_folders.Config() + "/Tarnwick.conf",
                  std::string("[Name Server LookUp]\nVerbose Format=dword:") +
                      (verbose ? "1" : "0") + "\n");
        // The address with its parameters goes last, after the options.
        options.push_back(parameters);
        CRunOptions run = s_netns->Options();
        // The longest run expected here is the one against a silent server, about 15 seconds, so
        // this limit ends a run that hangs and no other.
        run.timeout = std::chrono::seconds(30);
        return RunCli(m_folders, options, run);
    }

    // Holds the settings, logs and traces; a test reads a log from here after the run that wrote
    // it.
    CCliFolders m_folders;
    // The folder, namespace, server and ready mark are static because the suite's set-up and
    // tear-down have no fixture object to work on.
    static inline std::string s_folder;
    static inline std::unique_ptr<CNetns> s_netns;
    static inline std::unique_ptr<CBackground> s_named;
    static inline bool s_ready = false;
};

TEST_F(NSLookUpNet, EveryTypeInBothForms) {
    // The short form is compared as a whole. The long form holds values that change from run to
    // run, such as the ID, so just its fixed parts are given here. The NS row carries on into the
    // additional section, because the address of ns1 comes with that answer.
    struct Case {
        const char* query;
        const char* type;
        const char* verbose;  // the record's lines after its Type line
        const char* brief;    // the whole short output
    } cases[] = {
        {"host.example.test", "A", "    IP Address=10.0.0.1\n",
         "Answer Section:\n    host.example.test, A, 10.0.0.1\n---\n"},
        {"host.example.test", "AAAA", "    IPv6 Address=3FFE:B00:0:0:0:0:0:1\n",
         "Answer Section:\n    host.example.test, AAAA, 3FFE:B00:0:0:0:0:0:1\n---\n"},
        {"example.test", "MX", "    Preference=10, Mail Exchange=mail.example.test\n",
         "Answer Section:\n    example.test, MX, 10, mail.example.test\n---\n"},
        {"example.test", "NS",
         "    Name Server=ns1.example.test\nAdditional Records Section:\n- Name=ns1.example.test\n"
         "    Type=A, Class=1, TTL=86400 (1 Day), RDLENGTH=4\n    IP Address=127.0.0.1\n",
         "Answer Section:\n    example.test, NS, ns1.example.test\nAdditional Records "
         "Section:\n    ns1.example.test, A, 127.0.0.1\n---\n"},
        {"example.test", "SOA",
         "    Name Server=ns1.example.test, Mailbox=hostmaster.example.test\n"
         "    Serial=2024010101\n    Refresh=3600 (1 Hour)\n    Retry=900 (15 Minutes)\n"
         "    Expire=604800 (7 Days)\n    Minimum TTL=0 ()\n",
         "Answer Section:\n    example.test, SOA, ns1.example.test, "
         "hostmaster.example.test\n---\n"},
        {"text.example.test", "TXT", "    TXT=first string\n    TXT=second string\n",
         "Answer Section:\n    text.example.test, TXT, first string, second string\n---\n"},
        {"hinfo.example.test", "HINFO", "    CPU=PDP-11, OS=UNIX\n",
         "Answer Section:\n    hinfo.example.test, HINFO, PDP-11, UNIX\n---\n"},
        {"minfo.example.test", "MINFO",
         "    RMAILBX=admin.example.test, EMAILBX=errors.example.test\n",
         "Answer Section:\n    minfo.example.test, MINFO, admin.example.test, "
         "errors.example.test\n---\n"},
        {"rp.example.test", "RP",
         "    MAILBX-dname=admin.example.test, TXT-dname=text.example.test\n",
         "Answer Section:\n    rp.example.test, RP, admin.example.test, text.example.test\n---\n"},
        {"wks.example.test", "WKS", "    IP Address=10.0.0.1, Protocol=6\n",
         "Answer Section:\n    wks.example.test, WKS, 10.0.0.1, Protocol=6\n---\n"},
        {"www.example.test", "CNAME", "    CNAME=host.example.test\n",
         "Answer Section:\n    www.example.test, CNAME, host.example.test\n---\n"},
        {"10.1.2.3", "PTR", "    PTR=host.example.test\n",
         "Answer Section:\n    3.2.1.10.in-addr.arpa, PTR, host.example.test\n---\n"},
        {"mb.example.test", "MB", "    MB=host.example.test\n",
         "Answer Section:\n    mb.example.test, MB, host.example.test\n---\n"},
        {"mg.example.test", "MG", "    MG=admin.example.test\n",
         "Answer Section:\n    mg.example.test, MG, admin.example.test\n---\n"},
        {"mr.example.test", "MR", "    MR=admin.example.test\n",
         "Answer Section:\n    mr.example.test, MR, admin.example.test\n---\n"},
    };
    for (const Case& c : cases) {
        const std::string parameters =
            std::string("NSLookUp://127.0.0.1?Query=") + c.query + "?Type Of Search=" + c.type;
        CRunResult brief = Run(parameters, false);
        EXPECT_EQ(brief.status, 0) << c.type << brief.err;
        EXPECT_EQ(brief.out, c.brief) << c.type;
        CRunResult verbose = Run(parameters);
        EXPECT_EQ(verbose.status, 0) << c.type << verbose.err;
        // The text is checked up to the ID and no further, since the number after it is not known
        // beforehand.
        EXPECT_TRUE(verbose.out.starts_with("Header:\n   ID=")) << verbose.out;
        EXPECT_NE(verbose.out.find("   Authoritative Answer=Yes, Truncation=No\n   Recursion "
                                   "Desired=Yes, Recursion Available=No\n"),
                  std::string::npos)
            << verbose.out;
        EXPECT_NE(verbose.out.find(std::string(", RDLENGTH=")), std::string::npos);
        // The record's lines must be the last thing before the closing dashes, so a further record
        // or section after them fails the test.
        const std::string tail = std::string(c.verbose) + "---\n";
        EXPECT_TRUE(verbose.out.ends_with(tail)) << c.type << "\n" << verbose.out;
    }
}

TEST_F(NSLookUpNet, TtlZeroAllRecordsAndTheLogFile) {
    // The record's own TTL of 0 overrides the zone's 86400. The words in brackets after the
    // seconds are then empty, where 86400 gives "1 Day".
    CRunResult zero = Run("NSLookUp://127.0.0.1?Query=zero.example.test?Type Of Search=A");
    EXPECT_NE(zero.out.find("- Name=zero.example.test\n    Type=A, Class=1, TTL=0 (), RDLENGTH=4\n"
                            "    IP Address=10.0.0.2\n"),
              std::string::npos)
        << zero.out;
    // host.example.test has an A and an AAAA record, so a query for all types must list both.
    CRunResult all = Run("NSLookUp://127.0.0.1?Query=host.example.test?Type Of Search=ALL", false);
    EXPECT_EQ(all.out,
              "Answer Section:\n    host.example.test, A, 10.0.0.1\n"
              "    host.example.test, AAAA, 3FFE:B00:0:0:0:0:0:1\n---\n");
    // The log holds the parameter lines and then the same text, with CR LF line ends.
    const std::string log = m_folders.ReadDataFile("NSLookUp.log");
    // Searched for and not compared whole: the text covers the parameter lines up to the first
    // record, which is enough to show that log and output agree.
    EXPECT_NE(log.find("Name Server: 127.0.0.1\r\nQuery: host.example.test\r\nType of Search: ALL "
                       "- All records\r\nProtocol: UDP\r\nVerbose: No\r\nRecursion Desired: "
                       "Yes\r\n\r\nAnswer Section:\r\n    host.example.test, A, 10.0.0.1\r\n"),
              std::string::npos)
        << log;
}

TEST_F(NSLookUpNet, ReverseQueryNameErrorAndTcp) {
    CRunResult reverse =
        Run("NSLookUp://127.0.0.1?Query=10.1.2.3?Type Of Search=PTR", true, {"--trace-files"});
    EXPECT_NE(reverse.out.find("Question:\n   Name=3.2.1.10.IN-ADDR.ARPA, QTYPE=PTR, QCLASS=1\n"),
              std::string::npos)
        << reverse.out;
    const std::string trace = m_folders.ReadDataFile("NSLookUp.trace");
    // The header takes 12 bytes, the name 23 (three labels of 2, then 3 for "10", 8 for IN-ADDR, 5
    // for ARPA and the final zero), the type and class 4: 39 in all.
    EXPECT_NE(trace.find("NSLookUp Message out: 39 bytes\r\n"), std::string::npos) << trace;
    EXPECT_NE(trace.find("NSLookUp Message in: "), std::string::npos);

    // A name that does not exist is still an answer from the server, so the status is 0 and the
    // RCODE tells the outcome.
    CRunResult missing = Run("NSLookUp://127.0.0.1?Query=nothing.example.test?Type Of Search=A");
    EXPECT_EQ(missing.status, 0);
    EXPECT_NE(missing.out.find(", Opcode=QUERY, RCODE=NAME ERROR\n"), std::string::npos)
        << missing.out;
    // The negative answer brings the zone's SOA in the authority section, which must be shown
    // although there is no answer section.
    EXPECT_NE(missing.out.find("Authority Records Section:\n- Name=example.test\n    Type=SOA"),
              std::string::npos);

    CRunResult tcp =
        Run("NSLookUp://127.0.0.1?Query=example.test?Type Of Search=MX?Protocol=TCP", false);
    EXPECT_EQ(tcp.out, "Answer Section:\n    example.test, MX, 10, mail.example.test\n---\n");
}

TEST_F(NSLookUpNet, ZoneTransfersInBothServerStyles) {
    // The 4 are the SOA, the NS, the address of ns1 and the SOA again, which closes a transfer:
    // 3004 records for 3000 hosts.
    const std::string total =
        "\nReceived a total of " + std::to_string(kBigZoneHosts + 4) + " records\n";
    // The address picks the server's view, and with it the number of records in each message.
    CRunResult many = Run("NSLookUp://127.0.0.1?Query=big.test?Type Of Search=AXFR", false);
    CRunResult one = Run("NSLookUp://127.0.0.2?Query=big.test?Type Of Search=AXFR", false);
    for (const CRunResult* run : {&many, &one}) {
        EXPECT_EQ(run->status, 0) << run->err;
        // A transfer starts and ends with the zone's SOA, so together with the count these two
        // checks show that it was read to its end.
        EXPECT_TRUE(
            run->out.starts_with("Resource records for this zone:\n    big.test, SOA, "
                                 "ns1.big.test, hostmaster.big.test\n"))
            << run->out.substr(0, 300);
        EXPECT_TRUE(
            run->out.ends_with("    big.test, SOA, ns1.big.test, hostmaster.big.test\n" + total))
            << run->out.substr(run->out.size() - 300);
        // The last host is near the end of the transfer; its address follows from BigZone, 2999
        // being 11 * 256 + 183.
        EXPECT_NE(run->out.find("    h2999.big.test, A, 10.1.11.183\n"), std::string::npos);
    }
    EXPECT_EQ(many.out, one.out);  // the short form shows no RDLENGTH, so the styles agree

    // The long form of a transfer ends with the last line of the closing SOA and leaves out the
    // message headers, even with a message for each record.
    CRunResult verbose = Run("NSLookUp://127.0.0.2?Query=big.test?Type Of Search=AXFR");
    EXPECT_TRUE(verbose.out.ends_with("    Minimum TTL=0 ()\n" + total));
    EXPECT_EQ(verbose.out.find("Header:"), std::string::npos);
}

TEST_F(NSLookUpNet, RefusedZoneTransfer) {
    // The server does have this zone; it refuses the transfer because of the zone's own
    // allow-transfer setting.
    CRunResult refused = Run("NSLookUp://127.0.0.1?Query=refused.test?Type Of Search=AXFR");
    EXPECT_EQ(refused.status, 1);  // a refusal is no transfer
    EXPECT_EQ(refused.out,
              "Resource records for this zone:\n- RCODE=REFUSED: The name server refuses to "
              "perform the specified operation\n");  // no count: it received no record
}

TEST_F(NSLookUpNet, NameServerGivenByNameAndOneThatIsNotThere) {
    // The name comes from the namespace's hosts file. The option --verbose sends progress messages
    // to standard error and is separate from the Verbose Format setting, which is off here, so
    // standard output must still be the bare short form.
    CRunResult byName =
        Run("NSLookUp://ns.dnstest?Query=host.example.test?Type Of Search=A", false, {"--verbose"});
    EXPECT_EQ(byName.out, "Answer Section:\n    host.example.test, A, 10.0.0.1\n---\n");
    EXPECT_NE(byName.err.find("Resolving Name Server ns.dnstest\n"), std::string::npos);
    // No protocol is given, yet the failure is one of connect: a zone transfer goes over TCP.
    // 10061 is the Winsock number for a refused connection.
    CRunResult refused = Run("NSLookUp://127.0.0.9?Query=x?Type Of Search=AXFR");
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("The function 'connect' returned error 10061"), std::string::npos)
        << refused.err;
}

// Nothing listens on port 53 of 127.0.0.9: over UDP the port unreachable ends the run at once.
TEST_F(NSLookUpNet, UdpQueryToAClosedPortEndsAtOnce) {
    const auto start = std::chrono::steady_clock::now();
    CRunResult closed = Run("NSLookUp://127.0.0.9?Query=host.example.test?Type Of Search=A");
    // The limit lies at the 5 seconds after which an unanswered query is sent again, so a run that
    // waited for a reply would fail here.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(closed.status, 1);
    // 10054 is the Winsock number for a connection reset, the form in which a port unreachable is
    // told on a UDP socket.
    EXPECT_NE(closed.err.find("The function 'recvfrom' returned error 10054"), std::string::npos)
        << closed.err;
}

// A lossy path in user space: a relay on 127.0.0.3 that passes queries to named and drops the
// first `drop` of them (all with -1).
constexpr char kLossyRelay[] = R"(
import socket, sys
drop = int(sys.argv[1])
front = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
front.bind(("127.0.0.3", 53))
seen = 0
while True:
    query, client = front.recvfrom(4096)
    seen += 1
    if drop < 0 or seen <= drop:
        continue
    back = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    back.settimeout(2)
    back.sendto(query, ("127.0.0.1", 53))
    try:
        front.sendto(back.recv(4096), client)
    except OSError:
        pass
    back.close()
)";

// A dropped reply is asked for again after 5 seconds, as dig does; a name server that never
// answers ends the run after three tries with the time-out.
TEST_F(NSLookUpNet, ADroppedUdpReplyIsAskedForAgainAndSilenceTimesOut) {
    ASSERT_TRUE(s_netns->Exec("ip addr add 127.0.0.3/32 dev lo 2>/dev/null || true"));
    WriteFile(s_folder + "/relay.py", kLossyRelay);
    // With 1 the first query is lost and the second is passed on; with -1 all are lost.
    for (const int drop : {1, -1}) {
        SCOPED_TRACE(drop);
        // The relay lives for one round of the loop, since the next one binds the same address and
        // port.
        CBackground relay({"/usr/bin/python3", s_folder + "/relay.py", std::to_string(drop)},
                          s_netns->Options(), s_folder + "/relay.log");
        // A query sent before the relay has its socket would meet a closed port and end with
        // 10054, not with the loss that is to be tested.
        ASSERT_TRUE(WaitFor([] {
            return s_netns->Exec("ss -uln | grep -q 127.0.0.3:53");
        }));
        const auto start = std::chrono::steady_clock::now();
        CRunResult run = Run("NSLookUp://127.0.0.3?Query=host.example.test?Type Of Search=A");
        const auto took = std::chrono::steady_clock::now() - start;
        if (drop == 1) {
            EXPECT_EQ(run.status, 0) << run.err;
            EXPECT_NE(run.out.find("10.0.0.1"), std::string::npos) << run.out;
            // One wait of 5 seconds, with 100 ms of slack below; the upper limit stays under the
            // 10 seconds that a second lost query would take.
            EXPECT_GE(took, std::chrono::milliseconds(4900));
            EXPECT_LT(took, std::chrono::seconds(9));
        } else {
            EXPECT_EQ(run.status, 1);
            EXPECT_NE(run.err.find("The function 'recvfrom' returned error 10060"),
                      std::string::npos)
                << run.err;
            // Three tries of 5 seconds make 15, again with 100 ms of slack, and a fourth try would
            // reach 20 and break the upper limit. 10060 above is the Winsock number for a
            // time-out.
            EXPECT_GE(took, std::chrono::milliseconds(14900));
            EXPECT_LT(took, std::chrono::seconds(19));
        }
    }
}

// The server truncates the sixty addresses over UDP; the short form says so, TCP has them all.
TEST_F(NSLookUpNet, TruncatedUdpReplyAndTheWholeAnswerOverTcp) {
    const std::string note = "- The reply was truncated (TC): Protocol=TCP gets the whole answer\n";
    // A truncated reply still counts as a finished run, so the status is 0 and the note alone
    // tells the user that records are missing.
    CRunResult udp = Run("NSLookUp://127.0.0.1?Query=many.wide.test?Type Of Search=A", false);
    EXPECT_EQ(udp.status, 0) << udp.err;
    EXPECT_NE(udp.out.find(note), std::string::npos) << udp.out;
    CRunResult tcp =
        Run("NSLookUp://127.0.0.1?Query=many.wide.test?Type Of Search=A?Protocol=TCP", false);
    EXPECT_EQ(tcp.status, 0) << tcp.err;
    EXPECT_EQ(tcp.out.find(note), std::string::npos);
    for (int i = 1; i <= 60; ++i) {
        // The line end belongs to the search: without it the address ending in 1 would also be
        // found in the one ending in 10.
        EXPECT_NE(tcp.out.find("    many.wide.test, A, 10.2.0." + std::to_string(i) + "\n"),
                  std::string::npos)
            << i;
    }
}

TEST_F(NSLookUpNet, PlatformLookUpsThroughTheNamespaceResolver) {
    struct Case {
        const char* query;
        const char* out;
    } cases[] = {
        {"hosted.dnstest",
         "Hostname: hosted.dnstest\nIP Address: 10.9.0.5\nAlias: "
         "hosted-alias.dnstest\n"},
        {"10.9.0.5",
         "Hostname: hosted.dnstest\nIP Address: 10.9.0.5\nAlias: "
         "hosted-alias.dnstest\n"},
        {"www.example.test",
         "Hostname: host.example.test\nIP Address: 10.0.0.1\nAlias: "
         "www.example.test\n"},
        {"10.1.2.3", "Hostname: host.example.test\nIP Address: 10.1.2.3\n"},
        {"myself", "Hostname: localhost\nIP Address: 127.0.0.1\n"},
        // An IPv6 address is looked up by address too, in any of its forms.
        {"fd00:77::53", "Hostname: ns6.dnstest\nIP Address: fd00:77::53\n"},
        {"[fd00:77:0::53]", "Hostname: ns6.dnstest\nIP Address: fd00:77::53\n"},
        // A name with an IPv6 address only: the platform's entry has none, the pool's look-up
        // finds it.
        {"ns6.dnstest", "Hostname: ns6.dnstest\nIP Address: fd00:77::53\n"},
    };
    for (const Case& c : cases) {
        // The place of the name server stays empty: this type of search uses the platform's
        // resolver, which the namespace's own files direct.
        CRunResult run =
            Run(std::string("NSLookUp://?Query=") + c.query + "?Type Of Search=GetHostByX");
        EXPECT_EQ(run.status, 0) << c.query << run.err;
        EXPECT_EQ(run.out, c.out) << c.query;
    }
    // The trace's record of the entry holds the sixteen bytes of an IPv6 address after the
    // name "ns6.dnstest" and the two zero bytes that end the name and the empty alias list.
    Run(std::string("NSLookUp://?Query=") + kIPv6Server + "?Type Of Search=GetHostByX", true,
        {"--trace-files"});
    const std::string trace = m_folders.ReadDataFile("NSLookUp.trace");
    // The trace groups ten bytes at a time: the first group ends inside the name, after
    // "ns6.dnstes". The second has the "t", the two zero bytes and the first seven bytes of the
    // address, and the third its other nine, 53 being the last of them, and one more zero.
    EXPECT_NE(trace.find("m_lpszHostEntryBuf: 1024 bytes\r\n0x0001: 6E73362E646E73746573 "
                         "740000FD000077000000 00000000000000005300"),
              std::string::npos)
        << trace;
    // The name lies in a zone that the server holds, so the server can say that it does not exist;
    // for a name outside its zones it would refuse, as recursion is off. 11001 is the Winsock
    // number for a host that is not found.
    CRunResult unknown = Run("NSLookUp://?Query=unknown.example.test?Type Of Search=GetHostByX");
    EXPECT_EQ(unknown.status, 1);
    EXPECT_NE(unknown.err.find("WSAAsyncGetHostByName"), std::string::npos) << unknown.err;
    EXPECT_NE(unknown.err.find("11001"), std::string::npos) << unknown.err;
}

TEST_F(NSLookUpNet, LocalInfoWritesItsLogAndTheTitle) {
    CRunResult run = Run("NSLookUp://?Query=localhost?Type Of Search=GetHostByX", true,
                         {"--local-info", "--verbose"});
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string host = LocalHostName();
    // Both addresses of the host name must be in the title, in the order of the hosts file.
    EXPECT_NE(run.err.find("Title: NSLookUp (" + host + " - 10.9.0.1, 10.9.0.2)\n"),
              std::string::npos)
        << run.err;
    const std::string log = m_folders.ReadDataFile("LocalInfo.log");
    // The start and the end of the log are compared; what stands between them is left open.
    EXPECT_TRUE(log.starts_with("LocalInfo - ")) << log;
    // The host name's addresses, then the IPv6 addresses of the interfaces (both of the name
    // servers' loopback, in the order the system lists them).
    const std::string entry =
        "\r\nQuery: 127.0.0.1\r\nType of Search: Use Winsock Function "
        "GetHostByX\r\nProtocol: UDP\r\nVerbose: No\r\nRecursion Desired: "
        "No\r\n\r\nLocal Hostname: " +
        host + "\r\nLocal IP Address: 10.9.0.1\r\nLocal IP Address: 10.9.0.2\r\n";
    const std::string server = std::string("Local IPv6 Address: ") + kIPv6Server + "\r\n";
    const std::string closed = std::string("Local IPv6 Address: ") + kIPv6Closed + "\r\n";
    EXPECT_TRUE(log.ends_with(entry + server + closed + "\r\n") ||
                log.ends_with(entry + closed + server + "\r\n"))
        << log;
}

// Local Info alone prints what it found: as its log words it, or as a local-info document.
TEST_F(NSLookUpNet, LocalInfoAloneAsTextAndAsADocument) {
    CRunOptions inside = s_netns->Options();
    const CRunResult text = RunCli(m_folders, {"--local-info"}, inside);
    EXPECT_EQ(text.status, 0) << text.err;
    const std::string host = LocalHostName();
    // Compared whole, so the IPv6 addresses that the log lists must not appear in this text.
    EXPECT_EQ(text.out, "Local Hostname: " + host +
                            "\nLocal IP Address: 10.9.0.1\nLocal IP Address: 10.9.0.2\n");
    // Both machine formats must pass the same check: the host name, the two addresses in order and
    // an end with the reason "finished".
    for (const char* format : {"json", "jsonl"}) {
        const CRunResult json = RunCli(m_folders, {"--local-info", "--format", format}, inside);
        EXPECT_EQ(json.status, 0) << json.err;
        const CRunResult checked = CheckMachineOutput(
            json.out, {"document", "local-info", "--member", "host_name=\"" + host + "\"",
                       "--member", R"(addresses=\["10\.9\.0\.1", "10\.9\.0\.2"\])", "--end",
                       "reason=\"finished\""});
        EXPECT_EQ(checked.status, 0) << checked.out << checked.err;
    }
}

// The name server on an IPv6 address, typed bare, in brackets or as a name with only that
// address: the answers are those of the IPv4 address, over UDP and TCP, and the texts show
// the server as typed.
TEST_F(NSLookUpNet, IPv6NameServerOverUdpAndTcp) {
    const std::string server = kIPv6Server;
    // The brackets and the name must come back unchanged in the messages and the log, which is why
    // the checks below use the typed text and not the address it stands for.
    for (const std::string& typed : {server, "[" + server + "]", std::string("ns6.dnstest")}) {
        CRunResult udp = Run("NSLookUp://" + typed + "?Query=host.example.test?Type Of Search=A",
                             false, {"--verbose"});
        EXPECT_EQ(udp.status, 0) << typed << udp.err;
        EXPECT_EQ(udp.out, "Answer Section:\n    host.example.test, A, 10.0.0.1\n---\n") << typed;
        EXPECT_NE(udp.err.find("Querying " + typed + " for host.example.test\n"), std::string::npos)
            << udp.err;
        // Read before the TCP run starts, so that what is found comes from the UDP query.
        const std::string log = m_folders.ReadDataFile("NSLookUp.log");
        EXPECT_NE(log.find("Name Server: " + typed + "\r\nQuery: host.example.test\r\n"),
                  std::string::npos)
            << log;
        CRunResult tcp =
            Run("NSLookUp://" + typed + "?Query=example.test?Type Of Search=MX" + "?Protocol=TCP",
                false, {"--verbose"});
        EXPECT_EQ(tcp.status, 0) << typed << tcp.err;
        EXPECT_EQ(tcp.out, "Answer Section:\n    example.test, MX, 10, mail.example.test\n---\n")
            << typed;
        // This message belongs to the TCP run and shows that the parameter took effect; the answer
        // alone would look the same over UDP.
        EXPECT_NE(tcp.err.find("Connected to " + typed + "\n"), std::string::npos) << tcp.err;
    }
}

// An AAAA look-up over IPv6 gives the address dig -6 gets from the same server.
TEST_F(NSLookUpNet, AaaaLookUpOverIPv6MatchesDig) {
    const std::string dig =
        Dig({"-6", std::string("@") + kIPv6Server, "host6.example.test", "AAAA"});
    // If dig does not get the address, the server or the zone is at fault, and the test stops
    // before it blames the program. The two texts differ in form: dig shortens the zeros, the
    // program writes all eight groups in capitals.
    ASSERT_EQ(dig, "2001:db8::1\n");
    CRunResult run = Run(
        std::string("NSLookUp://") + kIPv6Server + "?Query=host6.example.test?Type Of Search=AAAA",
        false);
    EXPECT_EQ(run.status, 0) << run.err;
    // The same 16 bytes in the engine's text form of AAAA records.
    EXPECT_EQ(run.out,
              "Answer Section:\n    host6.example.test, AAAA, 2001:DB8:0:0:0:0:0:1\n---\n");
}

// A reverse query of an IPv6 address asks for the name dig -x asks for, under ip6.arpa, and
// the ip6.arpa zone answers it with the name dig gets; the address may be typed in any form.
TEST_F(NSLookUpNet, ReverseQueryOfAnIPv6AddressMatchesDig) {
    const std::string server = std::string("@") + kIPv6Server;
    // Makes sure that the reverse zone answers before the program is measured against it.
    ASSERT_EQ(Dig({"-6", server, "-x", "2001:db8::1"}), "host6.example.test.\n");
    CRunResult question = RunCommand(
        {"dig", "-6", "+noall", "+question", "+tries=1", "+time=1", server, "-x", "2001:db8::1"},
        s_netns->Options());
    ASSERT_EQ(question.status, 0);
    // dig prints the question as a comment line: a semicolon, the name, then white space. The
    // semicolon at index 0 is left out and the name runs up to the first space or tab.
    std::string asked = question.out.substr(1, question.out.find_first_of(" \t") - 1);
    // dig ends the name with the root's dot, which the program's text does not have.
    if (asked.ends_with('.')) asked.pop_back();
    ASSERT_TRUE(asked.ends_with(".ip6.arpa")) << question.out;
    // Short, in brackets, and written out with leading zeros: all three must lead to the same
    // question, and so to the same message length.
    for (const char* query : {"2001:db8::1", "[2001:db8::1]", "2001:0DB8:0:0:0:0:0:0001"}) {
        CRunResult run = Run(
            std::string("NSLookUp://") + kIPv6Server + "?Query=" + query + "?Type Of Search=PTR",
            true, {"--trace-files"});
        EXPECT_EQ(run.status, 0) << query << run.err;
        EXPECT_NE(run.out.find("Question:\n   Name=" + asked + ", QTYPE=PTR, QCLASS=1\n"),
                  std::string::npos)
            << query << "\n"
            << run.out;
        EXPECT_TRUE(run.out.ends_with("    PTR=host6.example.test\n---\n")) << run.out;
        // 12 bytes of header, 64 of nibble labels, ip6.arpa (10 bytes), type and class.
        const std::string trace = m_folders.ReadDataFile("NSLookUp.trace");
        EXPECT_NE(trace.find("NSLookUp Message out: 90 bytes\r\n"), std::string::npos) << trace;
    }
}

// A zone transfer from the IPv6 address holds the records dig -6 transfers, as the IPv4
// address gives them.
TEST_F(NSLookUpNet, ZoneTransferOverIPv6) {
    const std::string dig = Dig({"-6", std::string("@") + kIPv6Server, "big.test", "AXFR"});
    // In its short form dig gives each record a line, so the line ends count the records, the
    // closing SOA included.
    const auto records = std::count(dig.begin(), dig.end(), '\n');
    ASSERT_EQ(records, kBigZoneHosts + 4);
    CRunResult v6 = Run(
        std::string("NSLookUp://[") + kIPv6Server + "]?Query=big.test?Type Of Search=AXFR", false);
    EXPECT_EQ(v6.status, 0) << v6.err;
    // The program's own count is held against the number that dig received.
    EXPECT_TRUE(v6.out.ends_with("\nReceived a total of " + std::to_string(records) + " records\n"))
        << v6.out.substr(v6.out.size() - 200);
    CRunResult v4 = Run("NSLookUp://127.0.0.1?Query=big.test?Type Of Search=AXFR", false);
    // The short form names no server, so the two transfers must agree to the last character.
    EXPECT_EQ(v6.out, v4.out);
}

// Nothing listens on fd00:77::99: over UDP the ICMPv6 port unreachable ends the run at once,
// over TCP the connection is refused.
TEST_F(NSLookUpNet, ClosedIPv6NameServer) {
    const auto start = std::chrono::steady_clock::now();
    CRunResult udp =
        Run(std::string("NSLookUp://") + kIPv6Closed + "?Query=host.example.test?Type Of Search=A");
    // As with IPv4, the limit lies at the 5 seconds of the first wait, so a run that passes did
    // not sit out a time-out.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(udp.status, 1);
    EXPECT_NE(udp.err.find("The function 'recvfrom' returned error 10054"), std::string::npos)
        << udp.err;
    // The zone transfer makes the program use TCP, and the error numbers must be the same as for a
    // closed IPv4 address.
    CRunResult tcp =
        Run(std::string("NSLookUp://") + kIPv6Closed + "?Query=big.test?Type Of Search=AXFR");
    EXPECT_EQ(tcp.status, 1);
    EXPECT_NE(tcp.err.find("The function 'connect' returned error 10061"), std::string::npos)
        << tcp.err;
}

}  // namespace
