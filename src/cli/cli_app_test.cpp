#include "cli/cli_app.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "cli/console_outputs.h"
#include "foundation/version.h"

namespace {

class CliAppTest : public ::testing::Test {
  protected:
    ~CliAppTest() override { std::filesystem::remove_all(folder); }
    int Run(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(),
                         {"--config-dir", folder + "/config", "--data-dir", folder + "/data"});
        return CCliApp(out, err).Run(arguments);
    }
    std::string folder = std::filesystem::temp_directory_path() / "tarnwick-cli-test";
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

TEST_F(CliAppTest, StartingCreatesTheSettingsAndTheProgramFolder) {
    Run({"\"Pong://host\""});
    EXPECT_TRUE(std::filesystem::exists(folder + "/config/Tarnwick.conf"));
    EXPECT_TRUE(std::filesystem::is_directory(folder + "/data"));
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

TEST(ConsoleOutputs, ListPrintsAHeadingLineAndOneLinePerRow) {
    CConsoleList list;
    list.SetColumns({"#", "Address", "Time"});
    int row = list.InsertRow(0, "1");
    list.SetCell(row, "Address", "127.0.0.1");
    list.SetCell(row, "Time", "0 ms");
    list.SetCell(row, "No Such Column", "x");
    list.InsertRow(1, "2");
    std::ostringstream out;
    list.Print(out);
    EXPECT_EQ(out.str(), "#\tAddress\tTime\n1\t127.0.0.1\t0 ms\n2\t\t\n");
}

}  // namespace
