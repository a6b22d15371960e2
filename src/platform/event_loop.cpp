#include "platform/event_loop.h"

#include <sys/eventfd.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <limits>

#include "platform/resolver.h"
#include "platform/socket_layer.h"
#include "platform/window.h"

namespace platform {

namespace {
// Timer deadlines are kept in nanoseconds, so that no interval is cut short by
// rounding to whole milliseconds.
constexpr std::uint64_t kNsPerMs = 1000000;
constexpr std::uint64_t kNsPerSecond = 1000000000;
constexpr std::uint64_t kWakeKey = ~std::uint64_t{0};
constexpr std::uint64_t kTimerKey = ~std::uint64_t{0} - 1;

void Drain(int fd) {
    std::uint64_t count;
    while (read(fd, &count, sizeof count) == sizeof count) {
    }
}
}  // namespace

CEventLoop::CEventLoop() {
    m_epoll = epoll_create1(EPOLL_CLOEXEC);
    m_wake = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    m_timerFd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    epoll_event wake{EPOLLIN, {.u64 = kWakeKey}};
    epoll_ctl(m_epoll, EPOLL_CTL_ADD, m_wake, &wake);
    epoll_event timer{EPOLLIN, {.u64 = kTimerKey}};
    epoll_ctl(m_epoll, EPOLL_CTL_ADD, m_timerFd, &timer);
    m_now = NowNs();
}

CEventLoop::~CEventLoop() {
    m_resolver.reset();
    m_sockets.reset();
    close(m_timerFd);
    close(m_wake);
    close(m_epoll);
}

std::uint64_t CEventLoop::NowNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::uint64_t>(ts.tv_sec) * kNsPerSecond +
           static_cast<std::uint64_t>(ts.tv_nsec);
}

HWND CEventLoop::AddWindow(CWindow* window) {
    HWND handle = m_nextWindow++;
    m_windows[handle] = window;
    return handle;
}

void CEventLoop::RemoveWindow(HWND window) {
    m_windows.erase(window);
    for (auto it = m_timers.begin(); it != m_timers.end();) {
        if (it->first.first == window) {
            m_timerQueue.erase(it->second.key);
            it = m_timers.erase(it);
        } else {
            ++it;
        }
    }
    ArmTimerFd();
    if (m_sockets) m_sockets->WindowRemoved(window);
    if (m_resolver) m_resolver->CancelWindow(window);
}

bool CEventLoop::IsWindow(HWND window) const {
    return m_windows.count(window) != 0;
}

bool CEventLoop::PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!IsWindow(window)) return false;
    m_posted.push_back({window, message, wParam, lParam});
    Wake();
    return true;
}

LRESULT CEventLoop::SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto it = m_windows.find(window);
    if (it == m_windows.end()) return 0;
    return it->second->WindowProc(message, wParam, lParam);
}

UINT CEventLoop::SetTimer(HWND window, UINT id, UINT milliseconds) {
    if (!IsWindow(window) || id == 0) return 0;
    KillTimer(window, id);
    TimerKey key{NowNs() + milliseconds * kNsPerMs, m_nextSequence++, window, id};
    m_timers[{window, id}] = Timer{milliseconds, key};
    m_timerQueue.insert(key);
    ArmTimerFd();
    return id;
}

bool CEventLoop::KillTimer(HWND window, UINT id) {
    auto it = m_timers.find({window, id});
    if (it == m_timers.end()) return false;
    m_timerQueue.erase(it->second.key);
    m_timers.erase(it);
    ArmTimerFd();
    return true;
}

// The descriptor is re-armed only when a timer falls due before the wake-up already set: a
// timer killed or set later leaves the earlier wake-up in place, which then finds nothing
// due and arms the next deadline. A scan that sets and kills a time-out per probe thus
// costs no system call for its timers.
void CEventLoop::ArmTimerFd() {
    if (m_armedDeadline != 0 && m_armedDeadline <= m_now) m_armedDeadline = 0;  // has fired
    if (m_timerQueue.empty()) return;
    const std::uint64_t deadline = m_timerQueue.begin()->deadline;
    if (m_armedDeadline != 0 && m_armedDeadline <= deadline) return;
    m_armedDeadline = deadline;
    // An absolute time of 0 would disarm the timer; a deadline is never 0 itself.
    itimerspec armed{};
    armed.it_value.tv_sec = static_cast<time_t>(deadline / kNsPerSecond);
    armed.it_value.tv_nsec = static_cast<long>(deadline % kNsPerSecond);
    timerfd_settime(m_timerFd, TFD_TIMER_ABSTIME, &armed, nullptr);
}

void CEventLoop::PostTask(std::function<void()> task) {
    {
        std::lock_guard<std::mutex> lock(m_taskMutex);
        m_tasks.push_back(std::move(task));
    }
    Wake();
}

void CEventLoop::Wake() {
    std::uint64_t one = 1;
    [[maybe_unused]] ssize_t written = write(m_wake, &one, sizeof one);
}

bool CEventLoop::WatchFd(int fd, std::uint32_t events, IFdWatcher* watcher) {
    if (m_watches.count(fd) != 0) return false;
    m_watches[fd] = Watch{watcher, m_nextGeneration++, 0};
    return ModifyFd(fd, events);
}

bool CEventLoop::ModifyFd(int fd, std::uint32_t events) {
    auto it = m_watches.find(fd);
    if (it == m_watches.end()) return false;
    Watch& watch = it->second;
    if (events == watch.events) return true;
    epoll_event event{events, {.u64 = (watch.generation << 32) | static_cast<std::uint32_t>(fd)}};
    int op = watch.events == 0 ? EPOLL_CTL_ADD : (events == 0 ? EPOLL_CTL_DEL : EPOLL_CTL_MOD);
    if (epoll_ctl(m_epoll, op, fd, &event) != 0) return false;
    watch.events = events;
    return true;
}

void CEventLoop::UnwatchFd(int fd) {
    ModifyFd(fd, 0);
    m_watches.erase(fd);
}

void CEventLoop::Run() {
    while (RunOnce(-1)) {
    }
}

void CEventLoop::Quit() {
    m_quit = true;
    Wake();
}

bool CEventLoop::RunOnce(int timeoutMs) {
    if (m_quit) return false;
    m_now = NowNs();
    RunTasks();
    DeliverPosted();
    bool pending = !m_posted.empty();
    if (!pending) {
        std::lock_guard<std::mutex> lock(m_taskMutex);
        pending = !m_tasks.empty();
    }
    DispatchFds(pending || m_quit ? 0 : timeoutMs);
    m_now = NowNs();
    FireTimers();
    // What was posted during this iteration waits for the next one: the descriptor stays
    // readable for it (the wake-up may have been drained above).
    bool left = !m_posted.empty();
    if (!left) {
        std::lock_guard<std::mutex> lock(m_taskMutex);
        left = !m_tasks.empty();
    }
    if (left) Wake();
    return !m_quit;
}

void CEventLoop::RunTasks() {
    std::vector<std::function<void()>> tasks;
    {
        std::lock_guard<std::mutex> lock(m_taskMutex);
        tasks.swap(m_tasks);
    }
    for (auto& task : tasks) task();
}

void CEventLoop::DeliverPosted() {
    // Only what was posted before this step; later posts wait for the next iteration.
    for (std::size_t count = m_posted.size(); count > 0 && !m_posted.empty(); --count) {
        Posted posted = m_posted.front();
        m_posted.pop_front();
        SendMessage(posted.window, posted.message, posted.wParam, posted.lParam);
    }
}

void CEventLoop::DispatchFds(int timeoutMs) {
    epoll_event events[64];
    int count = epoll_wait(m_epoll, events, 64, timeoutMs);
    for (int i = 0; i < count; ++i) {
        std::uint64_t key = events[i].data.u64;
        if (key == kWakeKey) {
            Drain(m_wake);
            continue;
        }
        if (key == kTimerKey) {
            Drain(m_timerFd);
            continue;
        }
        int fd = static_cast<int>(key & 0xFFFFFFFFu);
        auto it = m_watches.find(fd);
        // A watch removed, or removed and made anew, by an earlier handler of this batch.
        if (it == m_watches.end() || it->second.generation != (key >> 32)) continue;
        it->second.watcher->OnFdReady(fd, events[i].events);
    }
}

void CEventLoop::FireTimers() {
    const std::uint64_t firstNew = m_nextSequence;
    while (!m_timerQueue.empty()) {
        TimerKey key = *m_timerQueue.begin();
        if (key.deadline > m_now) break;
        if (key.sequence >= firstNew) break;  // set or restarted during this step
        auto it = m_timers.find({key.window, key.id});
        m_timerQueue.erase(m_timerQueue.begin());
        it->second.key =
            TimerKey{m_now + it->second.interval * kNsPerMs, m_nextSequence++, key.window, key.id};
        m_timerQueue.insert(it->second.key);
        SendMessage(key.window, WM_TIMER, key.id, 0);
    }
    ArmTimerFd();
}

CSocketLayer& CEventLoop::Sockets() {
    if (!m_sockets) m_sockets = std::make_unique<CSocketLayer>(*this);
    return *m_sockets;
}

CResolver& CEventLoop::Resolver() {
    if (!m_resolver) m_resolver = std::make_unique<CResolver>(*this);
    return *m_resolver;
}

UINT MinutesToTimerInterval(std::int32_t minutes) {
    constexpr std::int64_t kMsPerMinute = 60000;
    if (minutes <= 0) return 0;
    return static_cast<UINT>(
        std::min<std::int64_t>(minutes * kMsPerMinute, std::numeric_limits<UINT>::max()));
}

}  // namespace platform
