// CDesktopNotifier: the duties' desktop notices through the desktop's notification service
// (org.freedesktop.Notifications on the session bus). A new-mail notice carries the action that
// opens the New Mail window and takes the place of the one before it. The calls are
// asynchronous: where no service runs (or no session bus), a notice is simply not shown. The
// session owns it.
#pragma once

#include <QObject>
#include <functional>

#include "shell/desktop_notices.h"

class CDesktopNotifier : public QObject, public IDesktopNotices {
    Q_OBJECT
public:
    // openNewMail: what the new-mail notice's action does.
    explicit CDesktopNotifier(std::function<void()> openNewMail);

    void ShowNotice(ENotice notice, const std::string& summary, const std::string& body) override;

private slots:
    void OnActionInvoked(uint id, const QString& action);
    void OnNotificationClosed(uint id, uint reason);

private:
    // The session's callback; it captures the session, which owns this notifier.
    std::function<void()> m_openNewMail;
    uint m_newMailId = 0;  // the new-mail notice shown now (0: none)
    uint m_keepAliveId = 0;
};
