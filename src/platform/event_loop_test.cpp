#include "platform/event_loop.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "platform/test_recorder.h"

namespace platform {
namespace {

TEST(EventLoop, PostedMessagesArriveInOrderAndSentOnesAtOnce) {
    CEventLoop loop;
    CTestRecorder window(loop);
    ASSERT_TRUE(loop.PostMessage(window.Handle(), WM_APP + 1, 1, 0));
    ASSERT_TRUE(loop.PostMessage(window.Handle(), WM_APP + 2, 2, 0));
    EXPECT_EQ(loop.SendMessage(window.Handle(), WM_APP + 3, 21, 0), 42);
    ASSERT_EQ(window.received.size(), 1u);
    loop.RunOnce(0);
    ASSERT_EQ(window.received.size(), 3u);
    EXPECT_EQ(window.received[1].message, WM_APP + 1);
    EXPECT_EQ(window.received[2].message, WM_APP + 2);
}

TEST(EventLoop, MessagesForAGoneWindowAreDropped) {
    CEventLoop loop;
    HWND handle;
    {
        CTestRecorder window(loop);
        handle = window.Handle();
        loop.PostMessage(handle, WM_APP, 0, 0);
        loop.SetTimer(handle, 1, 1);
    }
    EXPECT_FALSE(loop.PostMessage(handle, WM_APP, 0, 0));
    EXPECT_EQ(loop.SendMessage(handle, WM_APP, 5, 0), 0);
    EXPECT_EQ(loop.SetTimer(handle, 1, 1), 0u);
    loop.RunOnce(20);  // the stale post and timer must not reach freed memory
}

TEST(EventLoop, TimerUsedAsOneShot) {
    CEventLoop loop;
    CTestRecorder window(loop);
    window.onMessage = [&](UINT message, WPARAM id, LPARAM) {
        if (message == WM_TIMER) loop.KillTimer(window.Handle(), static_cast<UINT>(id));
    };
    ASSERT_EQ(loop.SetTimer(window.Handle(), 7, 20), 7u);
    ASSERT_TRUE(RunUntil(loop, [&] { return !window.received.empty(); }));
    for (int i = 0; i < 10; ++i) loop.RunOnce(10);
    ASSERT_EQ(window.received.size(), 1u);
    EXPECT_EQ(window.received[0].message, WM_TIMER);
    EXPECT_EQ(window.received[0].wParam, 7u);
}

TEST(EventLoop, SettingAnArmedTimerRestartsIt) {
    CEventLoop loop;
    CTestRecorder window(loop);
    auto start = std::chrono::steady_clock::now();
    loop.SetTimer(window.Handle(), 1, 60);
    for (int i = 0; i < 4; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        loop.RunOnce(0);
        loop.SetTimer(window.Handle(), 1, 60);  // pushed back each time
    }
    EXPECT_TRUE(window.received.empty());
    ASSERT_TRUE(RunUntil(loop, [&] { return !window.received.empty(); }));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(180));
}

TEST(EventLoop, TimersWithEqualDeadlinesTickInTheOrderTheyWereSet) {
    CEventLoop loop;
    CTestRecorder window(loop);
    window.onMessage = [&](UINT, WPARAM id, LPARAM) {
        loop.KillTimer(window.Handle(), static_cast<UINT>(id));
    };
    for (UINT id : {3u, 1u, 2u}) loop.SetTimer(window.Handle(), id, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    loop.RunOnce(0);
    ASSERT_EQ(window.received.size(), 3u);
    EXPECT_EQ(window.received[0].wParam, 3u);
    EXPECT_EQ(window.received[1].wParam, 1u);
    EXPECT_EQ(window.received[2].wParam, 2u);
}

TEST(EventLoop, TasksFromOtherThreadsRunOnTheLoopThread) {
    CEventLoop loop;
    std::thread::id ranOn;
    int count = 0;
    std::thread other([&] {
        for (int i = 0; i < 100; ++i)
            loop.PostTask([&] {
                ranOn = std::this_thread::get_id();
                ++count;
            });
    });
    other.join();
    ASSERT_TRUE(RunUntil(loop, [&] { return count == 100; }));
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST(EventLoop, DescriptorIsReadableWhileWorkIsWaiting) {
    CEventLoop loop;
    CTestRecorder window(loop);
    loop.PostMessage(window.Handle(), WM_APP, 0, 0);
    pollfd pfd{loop.Fd(), POLLIN, 0};
    EXPECT_EQ(poll(&pfd, 1, 100), 1);
    loop.RunOnce(0);
    loop.SetTimer(window.Handle(), 1, 10);
    EXPECT_EQ(poll(&pfd, 1, 1000), 1);
}

// Another event loop that drives this one runs an iteration each time the descriptor is
// readable: a message a handler posts must keep it readable until it is delivered.
TEST(EventLoop, DescriptorStaysReadableForAMessagePostedByAHandler) {
    CEventLoop loop;
    CTestRecorder window(loop);
    int delivered = 0;
    window.onMessage = [&](UINT message, WPARAM, LPARAM) {
        ++delivered;
        if (message == WM_APP) loop.PostMessage(window.Handle(), WM_APP + 1, 0, 0);
    };
    loop.PostMessage(window.Handle(), WM_APP, 0, 0);
    pollfd pfd{loop.Fd(), POLLIN, 0};
    for (int i = 0; i < 10 && delivered < 2 && poll(&pfd, 1, 100) == 1; ++i) loop.RunOnce(0);
    EXPECT_EQ(delivered, 2);
}

TEST(EventLoop, QuitEndsRun) {
    CEventLoop loop;
    CTestRecorder window(loop);
    window.onMessage = [&](UINT, WPARAM, LPARAM) { loop.Quit(); };
    loop.SetTimer(window.Handle(), 1, 5);
    loop.Run();
    EXPECT_TRUE(loop.QuitRequested());
}

}  // namespace
}  // namespace platform

TEST(MinutesToTimerInterval, MinutesBecomeMillisecondsWithoutWrappingRound) {
    const std::pair<std::int32_t, platform::UINT> cases[] = {
        {1, 60000},
        {15, 900000},
        {60, 3600000},
        {71582, 4294920000u},
        {71583, 0xFFFFFFFFu},
        {INT32_MAX, 0xFFFFFFFFu},
        {0, 0},
        {-5, 0},
    };
    for (const auto& [minutes, milliseconds] : cases) {
        EXPECT_EQ(platform::MinutesToTimerInterval(minutes), milliseconds) << minutes;
    }
}
