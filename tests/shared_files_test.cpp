// Two programs at once on one user's files, as people run them: two scripts of tarnwick-cli, or
// the window open while a script runs. Each round both change a value of their own at the same
// time; no change may be lost.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <future>
#include <string>

#include "platform/settings_store.h"
#include "platform/test_support.h"
#include "support/cli.h"
#include "support/text_files.h"

using namespace testsupport;

namespace {

// A run without a host ends before any network traffic, but its pages store their values.
CRunResult SetTimeout(const CCliFolders& folders, const std::string& function, int timeout) {
    return RunCli(folders, {function + "://?Timeout=" + std::to_string(timeout)});
}

TEST(SharedSettings, TwoCommandLinesAtOnceLoseNoChange) {
    CCliFolders folders;
    const std::string path = folders.Config() + "/Tarnwick.conf";
    int lost = 0;
    for (int round = 1; round <= 30; ++round) {
        auto ping = std::async(std::launch::async, [&] { return SetTimeout(folders, "Ping", round); });
        auto trace = std::async(std::launch::async,
                                [&] { return SetTimeout(folders, "TraceRoute", 31 - round); });
        ASSERT_EQ(ping.get().status, 1);
        ASSERT_EQ(trace.get().status, 1);
        platform::CSettingsStore settings(path);
        lost += settings.GetNumber("Ping", "Timeout", 0) != round;
        lost += settings.GetNumber("TraceRoute", "Timeout", 0) != 31 - round;
    }
    EXPECT_EQ(lost, 0) << "of 60 changes";
}

// The window open while a script runs tarnwick-cli: the window, ended by SIGTERM as a logout or
// a kill ends it, keeps its own settings as at Exit (its placement) and writes none of the
// values the script changed meanwhile.
TEST(SharedSettings, TheWindowEndingKeepsWhatACommandLineChanged) {
    platform::CTempFolder root("tarnwick-window-cli-");
    const std::string config = root.Path() + "/config";
    const std::string data = root.Path() + "/data";
    const std::string path = config + "/Quorvane/Tarnwick.conf";
    std::filesystem::create_directories(config + "/Quorvane");
    WriteFile(path, "[Tip Of The Day]\nShow At StartUp=dword:0\n[Ping]\nTimeout=dword:15\n");
    CRunOptions window;
    window.env = {"QT_QPA_PLATFORM=offscreen", "XDG_CONFIG_HOME=" + config,
                  "XDG_DATA_HOME=" + data, "XDG_RUNTIME_DIR=" + root.Path()};
    for (int round = 1; round <= 5; ++round) {
        SCOPED_TRACE(round);
        CBackground shown({TARNWICK_WINDOW}, window, root.Path() + "/window.log");
        // Up once it holds its database, which it opens after reading the settings.
        const std::string database = data + "/Tarnwick/Tarnwick.db";
        ASSERT_TRUE(WaitFor([&] {
            std::error_code none;
            for (const auto& fd : std::filesystem::directory_iterator(
                     "/proc/" + std::to_string(shown.Pid()) + "/fd", none)) {
                if (std::filesystem::read_symlink(fd.path(), none) == database) return true;
            }
            return false;
        })) << ReadFile(root.Path() + "/window.log");
        CRunResult cli = RunCommand({TARNWICK_CLI, "--config-dir", config + "/Quorvane",
                                     "--data-dir", root.Path() + "/cli-data",
                                     "Ping://?Timeout=" + std::to_string(round)});
        ASSERT_EQ(cli.status, 1) << cli.err;
        ASSERT_EQ(kill(shown.Pid(), SIGTERM), 0);
        ASSERT_TRUE(WaitFor([&] { return !shown.Running(); }));
        platform::CSettingsStore settings(path);
        EXPECT_EQ(settings.GetNumber("Ping", "Timeout", 0), round);
        EXPECT_NE(settings.GetText("Window", "Windowplacement", ""), "");
    }
}

// Two first starts at once, each importing bookmarks into the database it finds missing. strace
// holds the first one back where it takes the lock of the file it creates, so the second
// creates, fills and leaves the database meanwhile.
TEST(SharedDatabase, TwoFirstStartsAtOnceKeepBothImports) {
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        CCliFolders folders;
        const std::string input = folders.Config() + "-in.cbm";
        using namespace std::string_literals;
        WriteFile(input, "Tarnwick Bookmarks\0" "1\0" "1\0" "0\0" "2\0" "mine\0Ping://me\0\0"s);
        auto first = std::async(std::launch::async, [&] {
            return RunCommand({"strace", "-f", "-qq", "-o", "/dev/null", "-e", "trace=flock", "-e",
                               "inject=flock:delay_enter=1000000:when=1", TARNWICK_CLI,
                               "--defaults", "--config-dir", folders.Config(), "--data-dir",
                               folders.Data(), "--import-bookmarks", input});
        });
        ASSERT_TRUE(WaitFor([&] {
            return std::filesystem::exists(folders.Data()) &&
                   !std::filesystem::is_empty(folders.Data());
        }));
        const CRunResult second =
            RunCli(folders, {"--defaults", "--import-bookmarks", input});
        const CRunResult held = first.get();
        EXPECT_EQ(second.status, 0) << second.err;
        EXPECT_EQ(held.status, 0) << held.err;
        const std::string output = folders.Config() + "-out.cbm";
        ASSERT_EQ(RunCli(folders, {"--defaults", "--export-bookmarks", output}).status, 0);
        EXPECT_EQ(CountOf(ReadFile(output), "Imported Bookmarks"), 2);
        EXPECT_EQ(CountOf(ReadFile(output), "Ping://me"), 2);
    }
}

}  // namespace
