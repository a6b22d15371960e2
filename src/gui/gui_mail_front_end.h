// CGuiMailFrontEnd: what the window shows of the mail checker: the new-mail sound (through the
// sound seam), the new-mail tray icon with its tip and menu (where the desktop has a tray; the
// menu is given to the icon and kept current, so a StatusNotifierItem host shows it too), the
// new-mail window, and the "Check for Mail" command's state. The session owns it and gives it to
// the mail group from the main window's start-up on.
#pragma once

#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QSystemTrayIcon>
#include <functional>
#include <memory>

#include "gui/mail_window.h"
#include "mail/mail_front_end.h"

class CMailGroup;

class CGuiMailFrontEnd : public QObject, public IMailFrontEnd {
    Q_OBJECT
public:
    // enableCheckMail: the window's "Check for Mail" command is enabled or grayed.
    explicit CGuiMailFrontEnd(std::function<void(bool)> enableCheckMail);
    ~CGuiMailFrontEnd() override;

    // The group whose commands the window and the icon's menu give (nullptr: it has gone; the
    // new-mail window goes with it).
    void Attach(CMailGroup* mail);
    CMailWindow* Window() const { return m_window; }
    // The new-mail icon's tip ("" while it is not shown) and whether the desktop shows it.
    QString NewMailTip() const { return m_tip; }
    bool NewMailIconInTray() const { return m_icon != nullptr; }
    // What a click on the new-mail icon does (also what the tests call): a left click opens
    // the window; a right click shows the menu itself only where no tray does.
    void OnIconClicked(bool rightButton);
    // The icon's menu with the gray rules of now.
    QMenu& IconMenu();

    // IMailFrontEnd
    void PlayMailSound(const std::string& sound) override;
    void ShowNewMailTrayIcon(bool show, const std::string& tip) override;
    void NewMailWindowOpened(CMailDlg& window) override;
    void NewMailWindowToFront() override;
    void NewMailRowsChanged() override;
    void NewMailWindowPlace(std::array<int, 3>& columnWidths, int& left, int& top) override;
    void NewMailWindowClosed() override;
    void EnableCheckMailCommand(bool enabled) override { m_enableCheckMail(enabled); }
    void AccountChecked(const CMailAccountResult&) override {}

private:
    void UpdateIconMenu();
    void OnIconCommand(int command);

    // Not owned: the main window's mail group, set at its start-up and reset (with the mail window
    // deleted) before the group goes. The callback captures the session, which owns this.
    CMailGroup* m_mail = nullptr;
    std::function<void(bool)> m_enableCheckMail;
    QPointer<CMailWindow> m_window;
    QMenu m_menu;  // before the icon, which shows it
    std::unique_ptr<QSystemTrayIcon> m_icon;
    QString m_tip;
};
