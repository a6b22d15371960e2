// Two programs at once on one user's files, as people run them: two scripts of tarnwick-cli, or
// the window open while a script runs. Each round both change a value of their own at the same
// time; no change may be lost.
#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <string>

#include "platform/settings_store.h"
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
