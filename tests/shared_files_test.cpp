// Two programs at once on one user's files, as people run them: two scripts of tarnwick-cli, or
// the window open while a script runs. Each round both change a value of their own at the same
// time; no change may be lost.
#include <gtest/gtest.h>

#include <future>
#include <string>

#include "platform/settings_store.h"
#include "support/cli.h"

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

}  // namespace
