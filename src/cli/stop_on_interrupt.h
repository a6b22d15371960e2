// CStopOnInterrupt: while it lives, Ctrl+C (SIGINT) and SIGTERM act as the Stop
// button of the main window instead of ending the program at once, so that the
// run ends through its completion with its files closed. A second one ends the
// program at once, as the signal does by default.
#pragma once

#include <signal.h>

#include <cstdint>

#include "platform/event_loop.h"

class CTarnwickDlg;

class CStopOnInterrupt : private platform::IFdWatcher {
public:
    CStopOnInterrupt(platform::CEventLoop& loop, CTarnwickDlg& dlg);
    ~CStopOnInterrupt();
    // True once a signal stopped the run.
    bool Stopped() const { return m_stopped; }
    CStopOnInterrupt(const CStopOnInterrupt&) = delete;
    CStopOnInterrupt& operator=(const CStopOnInterrupt&) = delete;

private:
    void OnFdReady(int fd, std::uint32_t events) override;

    platform::CEventLoop& m_loop;
    CTarnwickDlg& m_dlg;
    sigset_t m_signals;
    sigset_t m_previous;
    int m_fd = -1;
    bool m_stopped = false;
};
