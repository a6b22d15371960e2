#include "gui/desktop_notifier.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QVariantMap>

#include "gui/qt_text.h"

namespace {

constexpr char kService[] = "org.freedesktop.Notifications";
constexpr char kPath[] = "/org/freedesktop/Notifications";
constexpr char kInterface[] = "org.freedesktop.Notifications";
// The action a click on the notice itself gives.
constexpr char kDefaultAction[] = "default";

}  // namespace

CDesktopNotifier::CDesktopNotifier(std::function<void()> openNewMail)
    : m_openNewMail(std::move(openNewMail)) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    bus.connect(kService, kPath, kInterface, "ActionInvoked", this,
                SLOT(OnActionInvoked(uint, QString)));
    bus.connect(kService, kPath, kInterface, "NotificationClosed", this,
                SLOT(OnNotificationClosed(uint, uint)));
}

void CDesktopNotifier::ShowNotice(ENotice notice, const std::string& summary,
                                  const std::string& body) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    const bool newMail = notice == kNewMail;
    uint& shown = newMail ? m_newMailId : m_keepAliveId;
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, "Notify");
    QStringList actions;
    if (newMail) actions << kDefaultAction << "New Mail Dialog";
    QVariantMap hints{{"desktop-entry", "org.quorvane.Tarnwick"},
                      {"category", newMail ? "email.arrived" : "network.error"}};
    call << QString("Tarnwick") << shown << QString("tarnwick") << ToQt(summary)
         << ToQt(body).replace("\r\n", "\n") << actions << hints
         << qint32(-1);
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [&shown](QDBusPendingCallWatcher* finished) {
                const QDBusPendingReply<uint> reply = *finished;
                if (!reply.isError()) shown = reply.value();
                finished->deleteLater();
            });
}

void CDesktopNotifier::OnActionInvoked(uint id, const QString& action) {
    if (id == 0 || id != m_newMailId) return;
    if (action == kDefaultAction && m_openNewMail) m_openNewMail();
}

void CDesktopNotifier::OnNotificationClosed(uint id, uint) {
    if (id == m_newMailId) m_newMailId = 0;
    if (id == m_keepAliveId) m_keepAliveId = 0;
}
