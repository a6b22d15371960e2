// CTerminationNotifier: turns SIGTERM, SIGINT and SIGHUP (a logout, a kill, Ctrl+C in the
// terminal that started the window) into a call in Qt's event loop, so that the window ends as
// at Exit and keeps its settings. The handler only writes to an eventfd, which a socket
// notifier watches; one object per program.
#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <functional>

class CTerminationNotifier : public QObject {
    Q_OBJECT
public:
    // `terminate` runs once per signal, in the Qt event loop.
    explicit CTerminationNotifier(std::function<void()> terminate, QObject* parent = nullptr);
    ~CTerminationNotifier() override;

private:
    void OnActivated();

    int m_fd;
    // The caller's callback; it captures the session, which outlives this notifier.
    std::function<void()> m_terminate;
    QSocketNotifier m_notifier;
};
