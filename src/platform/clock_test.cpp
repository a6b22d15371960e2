#include "platform/clock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <string>

namespace platform {
namespace {

TEST(ClockTest, NowIsTheRealtimeClock) {
    timespec before{}, after{};
    clock_gettime(CLOCK_REALTIME, &before);
    const CClockTime now = SystemClock().Now();
    clock_gettime(CLOCK_REALTIME, &after);
    EXPECT_GE(now.seconds, before.tv_sec);
    EXPECT_LE(now.seconds, after.tv_sec);
    EXPECT_GE(now.milliseconds, 0);
    EXPECT_LE(now.milliseconds, 999);
}

TEST(ClockTest, MomentsTheClockCannotTakeAreRefusedBeforeAnySetting) {
    CSystemClock clock;
    EXPECT_EQ(clock.SetTime({1'000'000'000, 1000}), EINVAL);
    EXPECT_EQ(clock.SetTime({1'000'000'000, -1}), EINVAL);
    EXPECT_EQ(clock.SetTime({-5, 0}), EINVAL);
}

// True when the process holds no capability at all (so it cannot set the clock).
bool HoldsNoCapability() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("CapEff:", 0) == 0)
            return line.find_first_not_of("0\t ", 7) == std::string::npos;
    }
    return false;
}

TEST(ClockTest, WithoutTheRightToSetTheTimeTheErrorIsThePlatformsCode) {
    // In a child that has given up root (and with it every capability), so that this test can
    // never change the machine's clock: it tries only when it holds no capability.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
        if (!HoldsNoCapability()) _exit(3);
        _exit(SystemClock().SetTime(SystemClock().Now()) == EPERM ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 3) GTEST_SKIP() << "the process keeps capabilities";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace platform
