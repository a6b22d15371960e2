/*
 * Leaves the waiting to Qt: a readable descriptor starts one zero-timeout pass of the core's loop.
 */
#include "gui/loop_notifier.h"

CLoopNotifier::CLoopNotifier(platform::CEventLoop& loop, QObject* parent)
    : QObject(parent), m_loop(loop), m_notifier(loop.Fd(), QSocketNotifier::Read) {
    connect(&m_notifier, &QSocketNotifier::activated, this, &CLoopNotifier::OnActivated);
}

void CLoopNotifier::OnActivated() {
    m_loop.RunOnce(0);
}
