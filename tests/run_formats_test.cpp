// tarnwick-cli --format json, jsonl and csv for every function, against real servers in a
// namespace of their own: inetd with fingerd, fortune, a whois service and its own time and
// daytime services, a name server (named from bind9), the namespace's loopback for Ping,
// TraceRoute and the scans. Each output is checked against the schema by
// check_run_output.py with Python's json and csv modules.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/cli.h"
#include "support/service_host.h"

using namespace testsupport;

namespace {

constexpr char kServices[] = "127.0.21.1";
constexpr char kNameServer[] = "127.0.21.53";
constexpr char kClosed[] = "127.0.21.9";  // nothing listens there

constexpr char kZone[] = R"($TTL 3600
@    IN SOA ns1.formats.test. hostmaster.formats.test. ( 1 3600 900 604800 0 )
     IN NS ns1.formats.test.
     IN MX 10 mail.formats.test.
ns1  IN A 127.0.21.53
mail IN A 127.0.21.25
)";

class RunFormats : public CServiceHostSuite<RunFormats> {
public:
    static std::unique_ptr<CServiceHost> MakeHost() {
        auto host = std::make_unique<CServiceHost>(
            "fmt", std::vector<std::string>{kServices, kNameServer, kClosed},
            "127.0.21.1 services.formats.test\n");
        const std::string dir = host->Folder();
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
                        std::string(kNameServer) + ":53");
        return ready ? std::move(host) : nullptr;
    }

protected:
    // Runs the parameter string in the format and checks the output with the checker's
    // expectations; returns the exit status of the run.
    int RunAndCheck(const std::string& format, const std::string& parameters,
                    const std::vector<std::string>& expectations) {
        const CRunResult run = Run({"--format", format, parameters});
        std::vector<std::string> check = {"python3", TARNWICK_TESTS_DIR "/check_run_output.py",
                                          format};
        check.insert(check.end(), expectations.begin(), expectations.end());
        CRunOptions input;
        input.input = run.out;
        const CRunResult checked = RunCommand(check, input);
        EXPECT_EQ(checked.status, 0) << parameters << "\n" << checked.out << checked.err << run.err;
        return run.status;
    }
};

constexpr char kListHeadings[] = "#,Address,Host Name,Msg Type,TTL,Time";
constexpr char kScanHeadings[] = "#,Address,Host Name,Port,Protocol,Service,Response Message";

TEST_F(RunFormats, EveryFunctionsJsonDocumentMatchesTheSchema) {
    struct Case {
        std::string parameters;
        std::vector<std::string> expectations;
        int status = 0;
    };
    const Case cases[] = {
        {"Ping://127.0.21.1?Packets=2?Delay=100?Timeout=1",
         {"--function", "Ping", "--rows", "2", "--error", "0", "--columns", kListHeadings,
          "--cell", "Msg Type=Echo Reply", "--statistics", "^Out 2, in 2, loss 0%",
          "--parameter", "Address=127.0.21.1", "--parameter", "Packets=2"}},
        {"TraceRoute://127.0.21.1?Start With Hop=1?End With Hop=5?Timeout=1",
         {"--function", "TraceRoute", "--rows", "1", "--error", "0", "--columns", kListHeadings,
          "--cell", "Address=127\\.0\\.21\\.1", "--parameter", "End With Hop=5"}},
        {"Finger://127.0.21.1?Query=alice",
         {"--function", "Finger", "--rows", "0", "--error", "0", "--text",
          "Login: alice[\\s\\S]*Caf\u00e9 at noon\\.\n$", "--parameter", "Query=alice"}},
        {"WhoIs://127.0.21.1:4343?Query=formats.test",
         {"--function", "WhoIs", "--error", "0", "--text",
          "^Domain: formats.test\nStatus: \"active\"\n$"}},
        {"NSLookUp://127.0.21.53?Query=formats.test?Type Of Search=MX?Protocol=TCP",
         {"--function", "NSLookUp", "--error", "0", "--text", "mail\\.formats\\.test",
          "--parameter", "Protocol=TCP"}},
        {"Quote Of The Day://127.0.21.1",
         {"--function", "Quote Of The Day", "--error", "0", "--text", "\\S"}},
        {"Time://127.0.21.1?Service=Time",
         {"--function", "Time", "--error", "0", "--text", "^Server Date & Time: ",
          "--parameter", "Service=Time"}},
        {"NetScanner://127.0.21.1?Port Range=13 - 17?Type Of Scan=Scan Ports",
         {"--function", "NetScanner", "--rows", "2", "--error", "0", "--columns", kScanHeadings,
          "--cell", "Service=daytime", "--cell", "Service=qotd", "--cell",
          "Response Message=[A-Z][a-z]{2} [A-Z][a-z]{2} .*", "--parameter",
          "Type Of Scan=Scan Ports"}},
        {"NetScanner://127.0.21.1?Type Of Scan=Resolve Addresses",
         {"--function", "NetScanner", "--rows", "1", "--error", "0", "--columns",
          "#,Address,Host Name", "--cell", "Host Name=services\\.formats\\.test"}},
        {"DBScanner://", {"--function", "DBScanner", "--min-rows", "3", "--error", "0",
                          "--columns", "Number,Protocol,Aliases", "--cell", "Protocol=tcp"}},
        // A failure: its code and its message's text.
        {"Finger://127.0.21.9?Query=alice",
         {"--function", "Finger", "--error", "7", "--error-text",
          "^Windows Socket Error:\nThe function 'connect' returned error 10061 "}, 1},
    };
    for (const Case& c : cases) {
        for (const char* format : {"json", "jsonl"}) {
            SCOPED_TRACE(std::string(format) + " " + c.parameters);
            EXPECT_EQ(RunAndCheck(format, c.parameters, c.expectations), c.status);
        }
    }
}

TEST_F(RunFormats, CsvOfTheListFunctions) {
    EXPECT_EQ(RunAndCheck("csv", "Ping://127.0.21.1?Packets=3?Delay=100?Timeout=1",
                          {"--rows", "3", "--columns", kListHeadings, "--cell",
                           "Address=127\\.0\\.21\\.1"}),
              0);
    EXPECT_EQ(RunAndCheck("csv", "NetScanner://127.0.21.1?Port Range=13 - 17?Type Of Scan=Scan Ports",
                          {"--rows", "2", "--columns", kScanHeadings, "--cell", "Port=13"}),
              0);
    EXPECT_EQ(RunAndCheck("csv", "DBScanner://",
                          {"--min-rows", "3", "--columns", "Number,Protocol,Aliases"}),
              0);
}

}  // namespace
