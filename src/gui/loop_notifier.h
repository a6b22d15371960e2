// CLoopNotifier: runs the core's event loop inside Qt's. A socket notifier watches the loop's
// descriptor, which is readable whenever the loop has work, and runs one iteration without
// waiting each time it fires. It fires in any Qt event loop of the thread, so engines, timers
// and look-ups go on while a message box or another modal dialog is open.
#pragma once

#include <QObject>
#include <QSocketNotifier>

#include "platform/event_loop.h"

class CLoopNotifier : public QObject {
    Q_OBJECT
public:
    explicit CLoopNotifier(platform::CEventLoop& loop, QObject* parent = nullptr);

private:
    void OnActivated();

    // Not owned: the application object's loop, which outlives the notifier (the session deletes it
    // first).
    platform::CEventLoop& m_loop;
    QSocketNotifier m_notifier;
};
