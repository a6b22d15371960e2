// CEventLoop: the one-thread event loop that stands in for the window system.
// It owns the windows' message queue and timers, watches file descriptors with
// epoll, and runs tasks handed in from other threads (look-up completions).
//
// One iteration, in this order: "now" is read once; tasks from other threads
// run; the messages posted before the iteration began are delivered in the
// order they were posted; ready descriptors are dispatched; due timers tick in
// deadline order (equal deadlines in the order they were set). Every handler
// runs to its end before the next one starts. Handlers may run a nested
// iteration (a message box does); nothing is held across a dispatch.
#pragma once

#include <sys/epoll.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <unordered_map>
#include <vector>

#include "platform/messages.h"

namespace platform {

class CWindow;
class CSocketLayer;
class CResolver;

// Receives readiness of a watched descriptor (EPOLLIN, EPOLLOUT, ... bits).
class IFdWatcher {
public:
    virtual void OnFdReady(int fd, std::uint32_t events) = 0;

protected:
    ~IFdWatcher() = default;
};

class CEventLoop {
public:
    CEventLoop();
    ~CEventLoop();
    CEventLoop(const CEventLoop&) = delete;
    CEventLoop& operator=(const CEventLoop&) = delete;

    // Windows. A window registers itself on construction and leaves on destruction.
    HWND AddWindow(CWindow* window);
    void RemoveWindow(HWND window);
    bool IsWindow(HWND window) const;

    // Queues a message for the window; false when there is no such window.
    bool PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // Delivers a message at once and returns the handler's result (0 for no window).
    LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    // Window timers: WM_TIMER with the id every interval until killed. Setting an
    // armed id restarts it. Returns the id, or 0 when it cannot be set.
    UINT SetTimer(HWND window, UINT id, UINT milliseconds);
    bool KillTimer(HWND window, UINT id);

    // Runs a function on the loop thread; may be called from any thread.
    void PostTask(std::function<void()> task);

    // Descriptor watches, level-triggered. Events 0 keeps the watch but asks for
    // nothing. A removed watch is never dispatched again, not even from the
    // batch already read.
    bool WatchFd(int fd, std::uint32_t events, IFdWatcher* watcher);
    bool ModifyFd(int fd, std::uint32_t events);
    void UnwatchFd(int fd);

    // Runs iterations until Quit. RunOnce waits at most timeoutMs (-1: until
    // something happens) and returns false once Quit was called.
    void Run();
    bool RunOnce(int timeoutMs);
    void Quit();
    bool QuitRequested() const { return m_quit; }

    // A descriptor that is readable whenever the loop has work (a posted message,
    // a task, a due timer, a ready socket), and at most once more for a timer that
    // was killed or moved: lets another event loop (Qt's) drive this one with RunOnce(0).
    int Fd() const { return m_epoll; }

    // The socket layer and the resolver of this loop, made at first use.
    CSocketLayer& Sockets();
    CResolver& Resolver();

private:
    struct Posted {
        HWND window;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    struct TimerKey {
        std::uint64_t deadline;  // CLOCK_MONOTONIC, nanoseconds
        std::uint64_t sequence;
        HWND window;
        UINT id;
        auto operator<=>(const TimerKey&) const = default;
    };
    struct Timer {
        UINT interval;
        TimerKey key;
    };
    struct Watch {
        // Not owned: a watcher unwatches its descriptor (UnwatchFd) before it goes.
        IFdWatcher* watcher;
        std::uint64_t generation;
        std::uint32_t events;  // 0: not in the epoll set
    };

    void RunTasks();
    void DeliverPosted();
    void DispatchFds(int timeoutMs);
    void FireTimers();
    void ArmTimerFd();
    void Wake();
    static std::uint64_t NowNs();

    int m_epoll = -1;
    int m_wake = -1;     // eventfd: posted messages and tasks from other threads
    int m_timerFd = -1;  // timerfd armed at the earliest timer deadline
    std::uint64_t m_armedDeadline = 0;
    std::uint64_t m_nextGeneration = 1;
    bool m_quit = false;
    std::uint64_t m_now = 0;
    HWND m_nextWindow = 1;
    std::uint64_t m_nextSequence = 1;
    std::unordered_map<HWND, CWindow*> m_windows;
    std::deque<Posted> m_posted;
    std::set<TimerKey> m_timerQueue;
    std::map<std::pair<HWND, UINT>, Timer> m_timers;
    std::unordered_map<int, Watch> m_watches;
    std::mutex m_taskMutex;
    std::vector<std::function<void()>> m_tasks;
    std::unique_ptr<CSocketLayer> m_sockets;
    std::unique_ptr<CResolver> m_resolver;
};

// The interval in milliseconds of a timer that ticks every so many minutes: 0 for none or
// fewer, at most the longest interval a timer takes (about 49 days) rather than a short one
// that a larger number would wrap round to.
UINT MinutesToTimerInterval(std::int32_t minutes);

}  // namespace platform
