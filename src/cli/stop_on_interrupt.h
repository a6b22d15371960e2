// CStopOnInterrupt: while it lives, Ctrl+C (SIGINT) and SIGTERM act as the Stop
// button of the main window (or the Cancel of a dial) instead of ending the program
// at once, so that the run ends through its completion with its files closed. A
// second one ends the program at once, as the signal does by default.
#pragma once

#include <signal.h>

#include <cstdint>
#include <functional>

#include "platform/event_loop.h"

class CStopOnInterrupt : private platform::IFdWatcher {
public:
    // stop: what the first signal does (the main window's Stop).
    CStopOnInterrupt(platform::CEventLoop& loop, std::function<void()> stop);
    ~CStopOnInterrupt();
    // True once a signal stopped the run.
    bool Stopped() const { return m_stopped; }
    CStopOnInterrupt(const CStopOnInterrupt&) = delete;
    CStopOnInterrupt& operator=(const CStopOnInterrupt&) = delete;

private:
    void OnFdReady(int fd, std::uint32_t events) override;

    // Not owned: the application object's loop, which outlives this scope; the stop callback
    // captures what the caller keeps for the scope's life.
    platform::CEventLoop& m_loop;
    std::function<void()> m_stop;
    sigset_t m_signals;
    sigset_t m_previous;
    int m_fd = -1;
    bool m_stopped = false;
};
