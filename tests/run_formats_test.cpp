// tarnwick-cli --format json, jsonl and csv for every function, against real servers in a
// namespace of their own: inetd with fingerd, fortune, a whois service and its own time and
// daytime services, a name server (named from bind9), the namespace's loopback for Ping,
// TraceRoute and the scans. Each output is checked against the JSON Schemas the package ships
// by check_run_output.py (Debian's python3-jsonschema), then against what the case expects:
// a good run, a target that does not exist and a run stopped by Ctrl+C, for every function.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>

#include "support/cli.h"
#include "support/service_host.h"

using namespace testsupport;

namespace {

constexpr char kServices[] = "127.0.21.1";
// The zone's A record for ns1 repeats this address.
constexpr char kNameServer[] = "127.0.21.53";
constexpr char kClosed[] = "127.0.21.9";  // nothing listens there
constexpr char kSilent[] = "127.0.21.99";  // every packet to it is dropped

// Names without a final dot are completed with the zone's name, so "mail" becomes
// mail.formats.test. The numbers return in the expectations: the TTL of 3600 and preference 10 in
// the MX case, and the SOA's 1, 3600, 900, 604800 and 0 as serial, refresh, retry, expire and
// minimum in the AXFR case.
constexpr char kZone[] = R"($TTL 3600
@    IN SOA ns1.formats.test. hostmaster.formats.test. ( 1 3600 900 604800 0 )
     IN NS ns1.formats.test.
     IN MX 10 mail.formats.test.
ns1  IN A 127.0.21.53
mail IN A 127.0.21.25
)";

// The class passes itself to the suite template and supplies MakeHost. The tests then reach the
// servers through s_host, and the helpers below pair a run of the program with a check of its
// output.
class RunFormats : public CServiceHostSuite<RunFormats> {
public:
    // Builds the host in one chain of conditions: the first step that fails skips the rest, and
    // the caller gets a null pointer instead of a half-built host.
    static std::unique_ptr<CServiceHost> MakeHost() {
        auto host = std::make_unique<CServiceHost>(
            "fmt", std::vector<std::string>{kServices, kNameServer, kClosed},
            "127.0.21.1 services.formats.test\n");
        const std::string dir = host->Folder();
        // The order matters: alice's folder exists before her .plan is written, and the zone and
        // named.conf are written before named starts and reads them. The ping_group_range setting
        // lets processes of any group open ICMP datagram sockets, so Ping works without root. The
        // whois script reads one line, strips its carriage return and answers with CRLF line ends,
        // while the WhoIs case expects bare line feeds, so that case also covers the conversion.
        // The nft rule drops packets instead of refusing them, which makes a connect to that
        // address wait.
        const bool ready =
            host->Ok() && host->Netns().Sysctl("net.ipv4.ping_group_range", "0 2147483647") &&
            std::filesystem::create_directory(dir + "/alice") &&
            host->WriteFile("alice/.plan", "Caf\xe9 at noon.\n") &&  // a Latin-1 byte
            host->AddUsers("alice:x:4242:4242:Alice Liddell,,,:" + dir + "/alice:/bin/sh\n") &&
            host->WriteFile("whois.sh",
                            "IFS= read -r query\nprintf 'Domain: %s\\r\\nStatus: \"active\"\\r\\n' "
                            "\"$(printf '%s' \"$query\" | tr -d '\\r')\"\n") &&
            host->StartInetd(std::string(kServices) +
                                 ":finger stream tcp nowait nobody /usr/sbin/tcpd "
                                 "/usr/sbin/in.fingerd -w\n" +
                                 kServices +
                                 ":qotd stream tcp nowait nobody /usr/games/fortune fortune -s\n" +
                                 kServices + ":4343 stream tcp nowait nobody /bin/sh sh " + dir +
                                 "/whois.sh\n" + kServices +
                                 ":daytime stream tcp nowait root internal\n" + kServices +
                                 ":time stream tcp nowait root internal\n",
                             std::string(kServices) + ":4343") &&
            host->WriteFile("formats.zone", kZone) &&
            host->WriteFile("named.conf",
                            "options {\n  directory \"" + dir +
                                "\";\n  pid-file none;\n  session-keyfile none;\n"
                                "  listen-on port 53 { " + kNameServer +
                                "; };\n  listen-on-v6 { none; };\n  recursion no;\n"
                                "  dnssec-validation no;\n  notify no;\n};\ncontrols { };\n"
                                "zone \"formats.test\" { type primary; file \"formats.zone\"; };\n") &&
            host->Start({"named", "-c", dir + "/named.conf", "-u", "root", "-g"}, "named.log",
                        std::string(kNameServer) + ":53") &&
            host->Netns().Exec("nft add table ip silent && nft add chain ip silent in "
                               "'{ type filter hook input priority 0; }' && nft add rule ip "
                               "silent in ip daddr " + std::string(kSilent) + " drop");
        // The conditional operator builds a new pointer from its operand, so the implicit move of
        // a returned local does not apply. Without std::move this would be a copy, which
        // unique_ptr forbids.
        return ready ? std::move(host) : nullptr;
    }

protected:
    // Runs the parameter string in the format and checks the output with the checker's
    // expectations; returns the exit status of the run.
    int RunAndCheck(const std::string& format, const std::string& parameters,
                    const std::vector<std::string>& expectations) {
        const CRunResult run = Run({"--format", format, parameters});
        return Check(format, parameters, run, expectations);
    }

    // Checks one output with the checker; returns the run's exit status.
    static int Check(const std::string& format, const std::string& parameters,
                     const CRunResult& run, const std::vector<std::string>& expectations) {
        // The checker takes the format first and the expectations after it, as option and value
        // pairs.
        std::vector<std::string> check = {format};
        check.insert(check.end(), expectations.begin(), expectations.end());
        const CRunResult checked = CheckMachineOutput(run.out, check);
        // Only the checker's verdict is tested here. The program's own exit status goes back to
        // the caller, since a good run and a failed one differ in it.
        EXPECT_EQ(checked.status, 0) << parameters << "\n" << checked.out << checked.err << run.err;
        return run.status;
    }

    // Runs the parameter string in the format and stops it by Ctrl+C once it has run a while;
    // standard output alone is checked (the user nobody it runs as drops its messages).
    void RunStoppedAndCheck(const std::string& format, const std::string& parameters) {
        const std::string out = s_host->Folder() + "/stopped.out";
        CRunOptions options = s_host->Netns().Options();
        options.asNobody = true;
        // The shell takes TARNWICK_CLI as $0 and the rest as "$@", so spaces in the parameters
        // need no quoting. The exec replaces the shell with the program, so the process that later
        // gets SIGINT is the program itself and not a shell around it.
        const std::vector<std::string> argv = {
            "/bin/sh", "-c", "exec \"$0\" \"$@\" 2>/dev/null", TARNWICK_CLI, "--config-dir",
            folders.Config(), "--data-dir", folders.Data(), "--format", format, parameters};
        CBackground cli(argv, options, out);
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        // A run that had already ended by itself would prove nothing about stopping, so it must
        // still be going when the signal is sent.
        EXPECT_TRUE(cli.Running()) << parameters;
        EXPECT_EQ(kill(cli.Pid(), SIGINT), 0);
        // The output is read only after the process has gone. Read earlier, the document could
        // still lack its end.
        EXPECT_TRUE(WaitFor([&] { return !cli.Running(); }));
        // No exit status is filled in, as it is not collected here. The status the document itself
        // reports at its end is checked instead.
        const CRunResult run{.out = s_host->ReadFile("stopped.out"), .err = ""};
        Check(format, parameters, run, {"--end", "reason=\"stopped\"", "--end", "status=1"});
    }
};

// What a run of a target that does not exist must show.
const std::vector<std::string> kNowhere = {"--end", "reason=\"failed\"", "--end", "status=1",
                                           "--end", "text=\".*11001.*\""};

// Ping and TraceRoute share these columns, in the JSON cases and in the CSV test alike.
constexpr char kListHeadings[] = "#,Address,Host Name,Msg Type,TTL,Time";
// These are the columns of a port scan. Resolving addresses yields a shorter list, which its case
// spells out.
constexpr char kScanHeadings[] = "#,Address,Host Name,Port,Protocol,Service,Response Message";

// One table serves both JSON forms: each case must meet the same expectations as a single document
// and as lines.
TEST_F(RunFormats, EveryFunctionsJsonDocumentMatchesTheSchema) {
    // A status of 0, the default, or 1 must match the program's exit status, while -1 leaves it
    // open.
    struct Case {
        std::string parameters;
        std::vector<std::string> expectations;
        int status = 0;
    };
    // Many expected values are regular expressions, hence the escaped dots. They follow from the
    // host's setup: of the five ports 13 to 17 only daytime (13) and qotd (17) listen, so the scan
    // shows two rows, open=2 and closed=3. The .plan's single byte E9 must come out as the
    // character é. Error 10061 is Winsock's code for a refused connection, which is what an
    // address without a listener gives.
    const Case cases[] = {
        {"Ping://127.0.21.1?Packets=2?Delay=100?Timeout=1",
         {"--function", "Ping", "--rows", "2", "--error", "0", "--columns", kListHeadings,
          "--cell", "Msg Type=Echo Reply", "--statistics", "^Out 2, in 2, loss 0%",
          "--parameter", "Address=127.0.21.1", "--parameter", "Packets=2", "--result",
          "ttl=64", "--result", "rtt_ms=0\\.\\d+", "--summary", "sent=2", "--summary",
          "received=2", "--summary", "loss_percent=0", "--summary", "avg_ms=\\d+(\\.\\d+)?",
          "--end", "reason=\"finished\""}},
        {"TraceRoute://127.0.21.1?Start With Hop=1?End With Hop=5?Timeout=1",
         {"--function", "TraceRoute", "--rows", "1", "--error", "0", "--columns", kListHeadings,
          "--cell", "Address=127\\.0\\.21\\.1", "--parameter", "End With Hop=5", "--summary",
          "reached=true", "--summary", "hops=1"}},
        {"Finger://127.0.21.1?Query=alice",
         {"--function", "Finger", "--rows", "0", "--error", "0", "--text",
          "Login: alice[\\s\\S]*Caf\u00e9 at noon\\.\n$", "--parameter", "Query=alice"}},
        {"WhoIs://127.0.21.1:4343?Query=formats.test",
         {"--function", "WhoIs", "--error", "0", "--text",
          "^Domain: formats.test\nStatus: \"active\"\n$"}},
        {"NSLookUp://127.0.21.53?Query=formats.test?Type Of Search=MX?Protocol=TCP",
         {"--function", "NSLookUp", "--error", "0", "--text", "mail\\.formats\\.test",
          "--parameter", "Protocol=TCP", "--summary",
          R"(replies=\[\{.*"rcode": 0, "authoritative": true, .*"answer": \[\{"name": )"
          R"("formats.test", "type": "MX", "class": "IN", "ttl": 3600, "data": "10 )"
          R"(mail.formats.test", "preference": 10, "exchange": "mail.formats.test"\}\].*)"}},
        // A zone transfer: each of its messages a reply, the SOA with its seven fields.
        {"NSLookUp://127.0.21.53?Query=formats.test?Type Of Search=AXFR",
         {"--function", "NSLookUp", "--error", "0", "--summary",
          R"(replies=\[\{.*"type": "SOA", .*"mname": "ns1.formats.test", "rname": )"
          R"("hostmaster.formats.test", "serial": 1, "refresh": 3600, "retry": 900, )"
          R"("expire": 604800, "minimum": 0\}.*"type": "MX".*)"}},
        {"Quote Of The Day://127.0.21.1",
         {"--function", "Quote Of The Day", "--error", "0", "--text", "\\S"}},
        {"Time://127.0.21.1?Service=Time",
         {"--function", "Time", "--error", "0", "--text", "^Server Date & Time: ",
          "--parameter", "Service=Time", "--summary", "server_time=\"20\\d\\d-.*Z\"", "--summary",
          "offset_ms=-?\\d+", "--summary", "round_trip_ms=\\d+", "--summary", "stratum=null"}},
        {"NetScanner://127.0.21.1?Port Range=13 - 17?Type Of Scan=Scan Ports",
         {"--function", "NetScanner", "--rows", "2", "--error", "0", "--columns", kScanHeadings,
          "--cell", "Service=daytime", "--cell", "Service=qotd", "--cell",
          "Response Message=[A-Z][a-z]{2} [A-Z][a-z]{2} .*", "--parameter",
          "Type Of Scan=Scan Ports", "--result", "port=13", "--result", "port=17", "--summary",
          "open=2", "--summary", "closed=3", "--summary", "silent=0"}},
        {"NetScanner://127.0.21.1?Type Of Scan=Resolve Addresses",
         {"--function", "NetScanner", "--rows", "1", "--error", "0", "--columns",
          "#,Address,Host Name", "--cell", "Host Name=services\\.formats\\.test"}},
        {"DBScanner://", {"--function", "DBScanner", "--min-rows", "3", "--error", "0",
                          "--columns", "Number,Protocol,Aliases", "--cell", "Protocol=tcp",
                          "--result", "number=6", "--result", "aliases=\\[\"TCP\"\\]"}},
        // A failure: its code and its message's text.
        {"Finger://127.0.21.9?Query=alice",
         {"--function", "Finger", "--error", "7", "--error-text",
          "^Windows Socket Error:\nThe function 'connect' returned error 10061 ",
          "--end", "reason=\"failed\"", "--end", "code=7"}, 1},
        // Targets that do not exist: a failure, still a valid document on standard output.
        {"Ping://nowhere.formats.test?Packets=1", kNowhere, 1},
        {"TraceRoute://nowhere.formats.test", kNowhere, 1},
        {"Finger://nowhere.formats.test?Query=alice", kNowhere, 1},
        {"WhoIs://nowhere.formats.test?Query=x", kNowhere, 1},
        {"NSLookUp://nowhere.formats.test?Query=formats.test", kNowhere, 1},
        {"Quote Of The Day://nowhere.formats.test", kNowhere, 1},
        {"Time://nowhere.formats.test?Service=Time", kNowhere, 1},
        {"NetScanner://nowhere.formats.test?Port Range=13 - 17?Type Of Scan=Scan Ports",
         {"--end", "reason=\"(failed|finished)\""}, -1},
    };
    for (const Case& c : cases) {
        for (const char* format : {"json", "jsonl"}) {
            // Names the format and the case in any failure below, as both forms run through the
            // same lines.
            SCOPED_TRACE(std::string(format) + " " + c.parameters);
            const int status = RunAndCheck(format, c.parameters, c.expectations);
            // The scan of an unknown name may end as failed or as finished, so its exit status is
            // not fixed and is skipped.
            if (c.status >= 0) {
                EXPECT_EQ(status, c.status);
            }
        }
    }
}

// The port scan's counts, one port at a time (as the settings may ask) and many at once: a port
// that refuses is closed, one that never answers the connect silent.
TEST_F(RunFormats, PortScanCountsOpenClosedAndSilentPorts) {
    // Each case pairs a limit on simultaneous probes with a target. With 1 the five ports of the
    // service address give 2 open and 3 closed; with 256 both ports of the dropped address stay
    // silent.
    struct Case {
        int atOnce;
        std::string parameters;
        std::vector<std::string> counts;
    } cases[] = {
        {1, "NetScanner://127.0.21.1?Port Range=13 - 17?Type Of Scan=Scan Ports",
         {"open=2", "closed=3", "silent=0"}},
        {256, "NetScanner://" + std::string(kSilent) + "?Port Range=13 - 14?Type Of Scan=Scan Ports",
         {"open=0", "closed=0", "silent=2"}},
    };
    for (const Case& c : cases) {
        // Separate folders for each case keep its probe limit from reaching the other case or the
        // other tests.
        CCliFolders own;
        std::filesystem::create_directories(own.Config());
        // The stream is a temporary, destroyed at the end of this statement. That flushes and
        // closes the file before the program starts and reads it.
        std::ofstream(own.Config() + "/Tarnwick.conf")
            << "[NetScanner]\nProbes At Once=dword:" << c.atOnce << "\n";
        // The test process created the folder and the file, but the program may run as another
        // user. Setting the mode explicitly also overrides what the umask took away.
        std::filesystem::permissions(own.Config(), std::filesystem::perms::all);
        std::filesystem::permissions(own.Config() + "/Tarnwick.conf",
                                     std::filesystem::perms::all);
        const CRunResult run = s_host->RunCli(own, {"--format", "json", c.parameters});
        // Each count adds an option and its value, so three counts make nine arguments with the
        // three given here.
        std::vector<std::string> check = {"json", "--function", "NetScanner"};
        for (const std::string& count : c.counts) check.insert(check.end(), {"--summary", count});
        const CRunResult checked = CheckMachineOutput(run.out, check);
        EXPECT_EQ(checked.status, 0) << c.parameters << "\n" << checked.out << run.err;
    }
}

// DBScanner reads this host's databases at once: it has no target to miss and no time to stop.
TEST_F(RunFormats, EveryFunctionStoppedByCtrlCEndsWithAValidDocument) {
    // A std::string, because two character arrays cannot be joined with +.
    const std::string silent = kSilent;
    // Nothing answers at this address, so each run is still waiting when the signal comes; the
    // explicit timeouts of 5 lie well beyond the 700 ms pause. NSLookUp uses TCP and so hangs in
    // its connect like the others. Eight runs in two formats make 16 stops, at least 11 seconds in
    // pauses alone.
    const std::string runs[] = {
        "Ping://" + silent + "?Packets=5?Timeout=5",
        "TraceRoute://" + silent + "?Timeout=5",
        "Finger://" + silent + "?Query=alice",
        "WhoIs://" + silent + "?Query=x",
        "NSLookUp://" + silent + "?Query=formats.test?Type Of Search=A?Protocol=TCP",
        "Quote Of The Day://" + silent,
        "Time://" + silent + "?Service=Time",
        "NetScanner://" + silent + "?Port Range=13 - 17?Type Of Scan=Scan Ports",
    };
    for (const std::string& parameters : runs) {
        for (const char* format : {"json", "jsonl"}) {
            SCOPED_TRACE(std::string(format) + " " + parameters);
            RunStoppedAndCheck(format, parameters);
        }
    }
}

// What differs from run to run whatever the locale: the times and a query's identifier.
std::string WithoutChangingParts(const std::string& output) {
    // Static, so the expression is compiled once. A match such as "id":4711 is replaced whole by
    // #. Round trip times are not covered, so a run that prints them cannot be compared this way.
    static const std::regex changing(
        R"("\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z"|"id":\d+|ID=\d+)");
    return std::regex_replace(output, changing, "#");
}

TEST_F(RunFormats, TheOutputIsTheSameInEveryLocale) {
    // The runs mix plain text, both JSON forms, a failure and the help. Ping appears only with a
    // target that does not exist, since a successful one would print times that differ.
    const std::vector<std::string> runs[] = {
        {"--format", "json", "DBScanner://"},
        {"DBScanner://"},
        {"--format", "jsonl", "Finger://127.0.21.1?Query=alice"},
        {"--format", "json", "NSLookUp://127.0.21.53?Query=formats.test?Type Of Search=SOA"},
        {"--format", "json", "Ping://nowhere.formats.test?Packets=1"},
        {"--help"},
    };
    for (const std::vector<std::string>& arguments : runs) {
        std::string first;
        for (const char* locale : {"C", "de_DE.UTF-8", "ja_JP.UTF-8"}) {
            // LC_ALL overrides LANG and the single categories, so the test's own environment
            // cannot decide the locale.
            const CRunResult run = s_host->RunCli(
                folders, arguments, "",
                {std::string("LANG=") + locale, std::string("LC_ALL=") + locale});
            // Both streams are joined so that error messages are compared as well as results.
            const std::string output = WithoutChangingParts(run.out + run.err);
            if (first.empty()) first = output;
            EXPECT_EQ(output, first) << locale << " " << arguments.back();
        }
        // Three empty outputs would equal each other, so a program that printed nothing would
        // otherwise pass.
        EXPECT_NE(first, "") << arguments.back();
    }
}

// The README's script that prints a Ping's average round trip, run as it stands there (the
// program's folders given, Debian's Python named).
TEST_F(RunFormats, TheReadmesPingAverageScript) {
    std::ifstream readme(TARNWICK_TESTS_DIR "/../README.md");
    std::string line;
    // Stops at the marker line or at the end of the file. Without a marker the stream stays in its
    // failed state, so the next getline fails too and the assertion reports it.
    while (std::getline(readme, line) && line != "<!-- ping-average -->") {
    }
    ASSERT_TRUE(std::getline(readme, line)) << "no script after the marker";
    std::string script = line.substr(line.find_first_not_of(' '));
    // rfind with position 0 tests only the start of the string. The space in the pattern makes
    // sure the whole command name is matched.
    ASSERT_EQ(script.rfind("tarnwick-cli ", 0), 0u) << script;
    // Only the 12 characters of the name are replaced, so the space and the arguments after it
    // stay. "$0" is filled in by the shell from the argument that follows the script below.
    script.replace(0, std::string("tarnwick-cli").size(),
                   "\"$0\" --config-dir " + folders.Config() + " --data-dir " + folders.Data());
    script = std::regex_replace(script, std::regex("\\| python3 "), "| /usr/bin/python3 ");
    CRunOptions options = s_host->Netns().Options();
    options.asNobody = true;
    // A shell pipeline returns the status of its last command, so a failure of the program ahead
    // of it may show only in the output checked next.
    const CRunResult run = RunCommand({"/bin/sh", "-c", script, TARNWICK_CLI}, options);
    EXPECT_EQ(run.status, 0) << script << "\n" << run.err;
    // The whole output must be one number below 1 and a line end: "0.043" passes, "1.2" does not.
    EXPECT_TRUE(std::regex_match(run.out, std::regex(R"(0\.\d+\n)"))) << run.out;
}

// CSV is checked for the functions whose results are rows; the returned exit status must be 0 as
// well.
TEST_F(RunFormats, CsvOfTheListFunctions) {
    EXPECT_EQ(RunAndCheck("csv", "Ping://127.0.21.1?Packets=3?Delay=100?Timeout=1",
                          {"--rows", "3", "--columns", kListHeadings, "--cell",
                           "Address=127\\.0\\.21\\.1"}),
              0);
    // Five ports are probed, but only the two open ones become rows.
    EXPECT_EQ(RunAndCheck("csv", "NetScanner://127.0.21.1?Port Range=13 - 17?Type Of Scan=Scan Ports",
                          {"--rows", "2", "--columns", kScanHeadings, "--cell", "Port=13"}),
              0);
    // The number of protocols depends on the machine's own database, so only a minimum is asked
    // for.
    EXPECT_EQ(RunAndCheck("csv", "DBScanner://",
                          {"--min-rows", "3", "--columns", "Number,Protocol,Aliases"}),
              0);
}

}  // namespace
