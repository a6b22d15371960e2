#include "cli/cli_app.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <regex>
#include <sstream>

#include "cli/console_outputs.h"
#include "foundation/command_line.h"
#include "foundation/message_box.h"
#include "foundation/version.h"
#include "platform/event_loop.h"
#include "platform/test_scripted_server.h"
#include "platform/test_support.h"
#include "shell/tarnwick_dlg.h"

namespace {

class CliAppTest : public ::testing::Test {
protected:
    int Run(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(),
                         {"--config-dir", folder + "/config", "--data-dir", folder + "/data"});
        return CCliApp(out, err).Run(arguments);
    }
    platform::CTempFolder m_temp{"tarnwick-cli-"};
    const std::string folder = m_temp.Path();
    std::ostringstream out, err;
};

TEST_F(CliAppTest, VersionAndHelp) {
    EXPECT_EQ(Run({"--version"}), 0);
    EXPECT_EQ(out.str(), std::string(kTarnwickVersion) + "\n");
    out.str("");
    EXPECT_EQ(Run({"--help"}), 0);
    EXPECT_NE(out.str().find("Usage: tarnwick-cli"), std::string::npos);
}

TEST_F(CliAppTest, StringsThatCannotRunAreUsageErrors) {
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{}, "no parameter string"},
        {{"\"\""}, "no parameter string"},
        {{"Pong://host"}, "names no function"},
        {{"?Timeout=5"}, "names no function"},
        {{"--frobnicate"}, "unknown option"},
    };
    for (const auto& [arguments, message] : cases) {
        err.str("");
        EXPECT_EQ(Run(arguments), 2);
        EXPECT_NE(err.str().find(message), std::string::npos) << err.str();
    }
}

TEST_F(CliAppTest, AChoiceThatNamesNoneOfItsListIsRefusedWithTheList) {
    const std::pair<const char*, const char*> cases[] = {
        {"NSLookUp://127.0.0.1?Query=x?Type Of Search=BOGUS",
         "Type Of Search \"BOGUS\" names none of: GetHostByX, A, AAAA, ALL, AXFR, CNAME,"},
        {"NSLookUp://127.0.0.1?Query=x?Type Of Search=", "Type Of Search \"\" names none of"},
        {"NSLookUp://127.0.0.1?Query=x?Protocol=tcp", "Protocol \"tcp\" names none of: UDP, TCP"},
        {"Time://127.0.0.1?Service=NTP", "Service \"NTP\" names none of: Time, Daytime, SNTP"},
        {"NetScanner://127.0.0.1?Type Of Scan=Scan",
         "Type Of Scan \"Scan\" names none of: Scan Ports, Resolve Addresses, Ping Addresses"},
    };
    for (const auto& [parameters, message] : cases) {
        err.str("");
        EXPECT_EQ(Run({parameters}), 2) << parameters;
        EXPECT_NE(err.str().find(message), std::string::npos) << err.str();
    }
}

// NetScanner takes IPv6 ranges it can walk and tells what is wrong with the others.
TEST_F(CliAppTest, NetScannerSaysWhatIsWrongWithAnIPv6Range) {
    const struct {
        const char* parameters;
        const char* message;
    } cases[] = {
        {"NetScanner://127.0.0.1 - ::2?Port Range=79",
         "The two ends of an address range must both be IPv4 or both be IPv6 addresses:\n"
         "127.0.0.1 - ::2\n"},
        {"NetScanner://::1-::1:0?Port Range=79",
         "A range of IPv6 addresses must lie within one /120 (at most 256 addresses, the same "
         "but for the last two hex digits, such as fd00::1 - fd00::40):\n::1 - ::1:0\n"},
    };
    for (const auto& c : cases) {
        err.str("");
        EXPECT_EQ(Run({c.parameters}), 1) << c.parameters;
        EXPECT_EQ(err.str(), c.message) << c.parameters;
    }
}

// Finger keeps its last query as the page does; --defaults reads and writes no settings.
TEST_F(CliAppTest, KeysStickAcrossRunsUnlessDefaultsIsGiven) {
    auto finger = [this](std::vector<std::string> extra, const std::string& query) {
        platform::CRequestServer server("127.0.0.1", "answer\r\n");
        std::string parameters = "Finger://127.0.0.1:" + std::to_string(server.Port());
        if (!query.empty()) parameters += "?Query=" + query;
        extra.push_back(parameters);
        extra.push_back("--log-files");  // an option after the string still counts
        extra.push_back("no");
        EXPECT_EQ(Run(extra), 0) << err.str();
        return server.Request();
    };
    EXPECT_EQ(finger({}, "alice"), "alice\r\n");
    EXPECT_EQ(finger({}, ""), "alice\r\n");
    const std::string settings = platform::ReadWholeFile(folder + "/config/Tarnwick.conf");
    EXPECT_EQ(finger({"--defaults"}, ""), "\r\n");
    EXPECT_EQ(finger({"--defaults"}, "bob"), "bob\r\n");
    EXPECT_EQ(platform::ReadWholeFile(folder + "/config/Tarnwick.conf"), settings);
    EXPECT_FALSE(std::filesystem::exists(folder + "/data/Finger.log"));
}

TEST_F(CliAppTest, StartingCreatesTheSettingsAndTheProgramFolder) {
    Run({"\"Pong://host\""});
    EXPECT_TRUE(std::filesystem::exists(folder + "/config/Tarnwick.conf"));
    EXPECT_TRUE(std::filesystem::is_directory(folder + "/data"));
}

// A function without an engine: its run writes a row and a line of text and
// ends on the next loop iteration with the given error code.
class CFakeGroup : public CFunctionGroup, public CFunctionPage {
public:
    CFakeGroup(CTarnwickDlg& dlg, int error) : m_dlg(dlg), m_error(error) {}
    void OnStore() override {}
    void OnShow() override {}
    void OnAfterRun() override { ++afterRuns; }
    void Enable(bool) override {}
    void ReadCommandLine(const std::string& parameters) override {
        FilterCommandLine(parameters, "Address", m_host);
    }
    std::string GetParameterString() override { return "Ping://" + m_host + "?Packets=1"; }
    void Launch() {
        m_dlg.SetCurrentFunction(CTarnwickDlg::kPing);
        m_dlg.BeginFunction();
        const CTarnwickDlg::COutputs& outputs = m_dlg.Outputs(CTarnwickDlg::kPing);
        outputs.list->SetColumns({"#", "Address"});
        outputs.list->SetCell(outputs.list->InsertRow(0, "1"), 1, m_host);
        outputs.statistics->SetText("first");
        outputs.statistics->SetText("Sent 1");
        if (m_error != 0) ShowMessageBox("Host not found\r\nTry again", EMessageIcon::Stop);
        m_dlg.Loop().PostTask([this] { m_dlg.FinishFunction(CTarnwickDlg::kPing); });
    }
    static void Install(CTarnwickDlg& dlg, int error) {
        auto group = std::make_unique<CFakeGroup>(dlg, error);
        CFakeGroup* fake = group.get();
        dlg.SetFunction(CTarnwickDlg::kPing,
                        {.page = fake,
                         .launch = [fake] { fake->Launch(); },
                         .stop = [] {},
                         .report = [fake] { return "report of " + fake->m_host + "\r\n"; },
                         .lastError = [fake] { return fake->m_error; }});
        dlg.AddGroup(std::move(group));
    }
    int afterRuns = 0;

private:
    CTarnwickDlg& m_dlg;
    int m_error;
    std::string m_host;
};

TEST_F(CliAppTest, RunsTheNamedFunctionToItsEndAndWritesTheReport) {
    for (int error : {0, 11001}) {
        out.str("");
        auto install = [error](CTarnwickDlg& dlg) { CFakeGroup::Install(dlg, error); };
        std::vector<std::string> arguments = {"--config-dir",
                                              folder + "/config",
                                              "--data-dir",
                                              folder + "/data",
                                              "\"Ping://host.example?Quit=0\"",
                                              "--report",
                                              folder + "/report.txt"};
        EXPECT_EQ(CCliApp(out, err, install).Run(arguments), error == 0 ? 0 : 1);
        EXPECT_EQ(out.str(), "#\tAddress\n1\thost.example\nSent 1\n");  // text, the default
        EXPECT_EQ(platform::ReadWholeFile(folder + "/report.txt"), "report of host.example\r\n");
    }
}

// The run's output with its two times (which differ from run to run) made "T".
std::string WithoutTimes(const std::string& text) {
    return std::regex_replace(
        text, std::regex("\"[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9:]{8}\\.[0-9]{3}Z\""), "\"T\"");
}

TEST_F(CliAppTest, TheMachineFormatsOfARun) {
    const std::string document =
        "{\"type\":\"run\",\"schema\":2,\"function\":\"Ping\",\"parameters\":{\"Address\":"
        "\"h\",\"Packets\":\"1\"},\"columns\":[\"#\",\"Address\"],\"rows\":[{\"#\":\"1\","
        "\"Address\":\"h\"}],\"results\":[{\"number\":1,\"address\":\"h\"}],\"summary\":"
        "{\"sent\":1,\"received\":0,\"loss_percent\":100,\"min_ms\":null,\"avg_ms\":null,"
        "\"max_ms\":null,\"stddev_ms\":null},\"text\":\"\",\"statistics\":\"Sent 1\","
        "\"error\":{\"code\":11001,\"text\":\"Host not found\\nTry again\"},\"start\":\"T\","
        "\"end\":{\"reason\":\"failed\",\"code\":11001,\"text\":\"Host not found\\nTry again\","
        "\"status\":1,\"time\":\"T\"}}\n";
    const std::pair<std::string, std::string> cases[] = {
        {"json", document},
        {"jsonl",
         "{\"type\":\"row\",\"schema\":2,\"function\":\"Ping\",\"row\":{\"#\":\"1\","
         "\"Address\":\"h\"},\"result\":{\"number\":1,\"address\":\"h\"}}\n" +
             document},
        {"csv", "#,Address\n1,h\n"},
    };
    auto install = [](CTarnwickDlg& dlg) { CFakeGroup::Install(dlg, 11001); };
    for (const auto& [format, output] : cases) {
        out.str("");
        err.str("");
        EXPECT_EQ(CCliApp(out, err, install)
                      .Run({"--config-dir", folder + "/config", "--data-dir", folder + "/data",
                            "--format", format, "Ping://h"}),
                  1);
        EXPECT_EQ(WithoutTimes(out.str()), output) << format;
        EXPECT_EQ(err.str(), "Host not found\nTry again\n");  // message boxes stay on stderr
    }
}

TEST_F(CliAppTest, MachineFormatsThatDoNotFitAreUsageErrors) {
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--format", "csv", "Finger://h?Query=x"}, "--format csv is for the functions"},
        {{"--format", "csv", "--list-bookmarks"}, "--format csv goes with"},
        {{"--format", "csv", "--check-mail"}, "--format csv goes with"},
        {{"--format", "jsonl", "--compact-database"}, "--format json and jsonl go with"},
        {{"--format", "json", "--import-bookmarks", "x.cbm"}, "--format json and jsonl go with"},
        {{"--format", "yaml", "Ping://h"}, "--format needs text, json, jsonl or csv"},
        {{"--format", "csv", "--dial-entries"}, "--format csv goes with"},
    };
    for (const auto& [arguments, message] : cases) {
        out.str("");
        err.str("");
        EXPECT_EQ(Run(arguments), 2) << arguments[1];
        EXPECT_NE(err.str().find(message), std::string::npos) << err.str();
        EXPECT_EQ(out.str(), "");
    }
}

TEST(ConsoleOutputs, LineEndsBecomeTerminalLineEnds) {
    EXPECT_EQ(ToTerminalText("a\r\nb\rc\n\r\n"), "a\nb\nc\n\n");
    std::ostringstream out;
    CConsoleTextPane pane(out);
    pane.Append("one\r");
    pane.Append("\ntwo\r\n");
    pane.Append("\r");
    pane.Append("x");
    EXPECT_EQ(out.str(), "one\ntwo\n\nx");
    EXPECT_EQ(pane.Text(), "one\r\ntwo\r\n\rx");
}

TEST(ConsoleOutputs, ATerminalSeesControlCharactersInVisibleForm) {
    const std::pair<std::string, std::string> cases[] = {
        {"clear\x1b[2J\a", "clear^[[2J^G"},
        {"tab\tstays\r\n", "tab\tstays\n"},
        {std::string("nul\0byte", 8), "nul^@byte"},
        {"del\x7f high\xff\x80", "del^? highM-^?M-^@"},
        {"gr\xc3\xbc\xc3\x9f \xe2\x82\xac", "gr\xc3\xbc\xc3\x9f \xe2\x82\xac"},
        {"c1\xc2\x9b" "2J latin\xe1x", "c1M-^[2J latinM-ax"},
        {"overlong\xc0\xaf", "overlongM-@M-/"},
    };
    for (const auto& [text, shown] : cases) {
        SCOPED_TRACE(text);
        std::ostringstream terminal, pipe;
        {
            CConsoleTextPane toTerminal(terminal, true);
            CConsoleTextPane toPipe(pipe, false);
            // Split inside every sequence: the pieces join as the whole would.
            for (std::size_t i = 0; i < text.size(); ++i) {
                toTerminal.Append(text.substr(i, 1));
                toPipe.Append(text.substr(i, 1));
            }
        }
        EXPECT_EQ(terminal.str(), shown);
        EXPECT_EQ(pipe.str(), ToTerminalText(text));
    }
    std::ostringstream err;
    CConsoleMessageBox box(err, true);
    box.Show("bell\a", EMessageIcon::Exclamation);
    EXPECT_EQ(err.str(), "bell^G\n");
    // A sequence cut off at the end of the output is shown byte by byte.
    std::ostringstream cut;
    { CConsoleTextPane pane(cut, true); pane.Append("end\xe2\x82"); }
    EXPECT_EQ(cut.str(), "endM-bM-^B");
}

TEST(ConsoleOutputs, ListPrintsAHeadingLineAndOneLinePerRow) {
    CConsoleList list;
    list.SetColumns({"#", "Address", "Time"});
    int row = list.InsertRow(0, "1");
    list.SetCell(row, 1, "127.0.0.1");
    list.SetCell(row, 2, "0 ms");
    list.SetCell(row, 3, "x");  // a column the list does not have
    list.InsertRow(1, "2");
    std::ostringstream out;
    list.Print(out);
    EXPECT_EQ(out.str(), "#\tAddress\tTime\n1\t127.0.0.1\t0 ms\n2\t\t\n");
}

}  // namespace
