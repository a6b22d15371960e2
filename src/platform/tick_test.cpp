#include "platform/tick.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

TEST(TickTest, AdvancesWithTheClock) {
    const std::uint32_t before = platform::GetTickCount();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const std::uint32_t elapsed = platform::GetTickCount() - before;  // right across the wrap
    EXPECT_GE(elapsed, 50u);
    EXPECT_LT(elapsed, 5000u);
}

TEST(TickTest, NeverGoesBackwards) {
    std::uint32_t previous = platform::GetTickCount();
    for (int i = 0; i < 1000; ++i) {
        const std::uint32_t now = platform::GetTickCount();
        EXPECT_LT(now - previous, 1000u);
        previous = now;
    }
}

}  // namespace
