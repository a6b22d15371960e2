/*
 * Turns SIGINT and SIGTERM into readable data on a descriptor that the event loop watches, so the
 * stop callback runs as ordinary loop code and not inside a signal handler.
 */
#include "cli/stop_on_interrupt.h"

#include <pthread.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <csignal>


CStopOnInterrupt::CStopOnInterrupt(platform::CEventLoop& loop, std::function<void()> stop)
    : m_loop(loop), m_stop(std::move(stop)) {
    sigemptyset(&m_signals);
    sigaddset(&m_signals, SIGINT);
    sigaddset(&m_signals, SIGTERM);
    // The block comes before signalfd because an unblocked signal would take its default action
    // instead of waiting to be read.
    pthread_sigmask(SIG_BLOCK, &m_signals, &m_previous);
    m_fd = signalfd(-1, &m_signals, SFD_NONBLOCK | SFD_CLOEXEC);
    if (m_fd >= 0) m_loop.WatchFd(m_fd, EPOLLIN, this);
}

CStopOnInterrupt::~CStopOnInterrupt() {
    if (m_fd >= 0) {
        m_loop.UnwatchFd(m_fd);
        close(m_fd);
    }
    pthread_sigmask(SIG_SETMASK, &m_previous, nullptr);
}

void CStopOnInterrupt::OnFdReady(int, std::uint32_t) {
    signalfd_siginfo info;
    while (read(m_fd, &info, sizeof info) == sizeof info) {
        if (m_stopped) {
            // The second: the default action of the signal, which ends the program.
            const int signal = static_cast<int>(info.ssi_signo);
            std::signal(signal, SIG_DFL);
            sigset_t only;
            sigemptyset(&only);
            sigaddset(&only, signal);
            // raise() on a signal still blocked would only leave it pending, so it is unblocked
            // after its default action is restored.
            pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
            raise(signal);
            _exit(128 + signal);
        }
        m_stopped = true;
        m_stop();
    }
}
