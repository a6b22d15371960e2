/*
 * Carries a signal out of its handler into the event loop: the handler adds 1 to an eventfd, the
 * notifier finds it readable, and OnActivated reads it and calls the callback.
 */
#include "gui/termination_notifier.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>

namespace {

int g_fd = -1;

void OnSignal(int) {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(g_fd, &one, sizeof one);
}

}  // namespace

CTerminationNotifier::CTerminationNotifier(std::function<void()> terminate, QObject* parent)
    : QObject(parent),
      m_fd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
      m_terminate(std::move(terminate)),
      m_notifier(m_fd, QSocketNotifier::Read) {
    // Set before the handlers are installed, as a signal may arrive right after sigaction.
    g_fd = m_fd;
    connect(&m_notifier, &QSocketNotifier::activated, this, &CTerminationNotifier::OnActivated);
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

CTerminationNotifier::~CTerminationNotifier() {
    // The handlers go before the descriptor that they write to.
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) std::signal(signal, SIG_DFL);
    g_fd = -1;
    close(m_fd);
}

void CTerminationNotifier::OnActivated() {
    std::uint64_t count = 0;
    // Reading resets the counter; otherwise the notifier would fire again at once.
    if (read(m_fd, &count, sizeof count) == sizeof count && m_terminate) m_terminate();
}
