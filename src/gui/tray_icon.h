// CTrayIcon: the main window's icon in the desktop's tray (through QSystemTrayIcon, which speaks
// the desktop's StatusNotifier protocol where there is one). It is there while "Minimize To Tray"
// is on and the desktop has a tray; its picture and tip follow the activity of the status lights;
// a left click restores the window, a right click pops up the tray menu (whose "Paste in"
// items take the clipboard's text); while a modal window is
// open both only beep. The main window owns it and does what the menu asks.
#pragma once

#include <QIcon>
#include <QMenu>
#include <QObject>
#include <QSystemTrayIcon>
#include <functional>
#include <memory>

#include "shell/status_lights.h"
#include "shell/tray_menu.h"

class CMailGroup;
class CTarnwickDlg;

// The window's picture with the badge of the activity (none when idle).
QIcon TrayPicture(CStatusLights::ETrayActivity activity);
// The new-mail icon's picture.
QIcon NewMailPicture();
// Where the desktop shows tray icons: not offscreen, nor on a desktop without a tray.
bool TrayAvailable();

class CTrayIcon : public QObject {
    Q_OBJECT
public:
    struct CActions {
        std::function<void()> restore;
        std::function<void(int function)> restoreTo;
        std::function<void(int command)> command;  // Check for Mail, Settings, Exit, Dial
        std::function<void(int command)> pasteIn;  // a "Paste in" target: the clipboard into it
    };
    // mail: nullptr without a mail checker.
    CTrayIcon(CTarnwickDlg& dlg, CMailGroup* mail, CActions actions);
    ~CTrayIcon() override;

    // Shows or removes the icon; true when it is there.
    bool SetPresent(bool present);
    bool IsPresent() const { return m_icon != nullptr; }
    // The picture and tip again, from the status lights and the busy state.
    void Update();
    QString Tip() const { return m_tip; }
    // What a click on the icon does (also what the tests call).
    void OnClicked(bool rightButton);
    // The menu as it pops up now (built afresh for each click).
    std::unique_ptr<QMenu> BuildMenu();

private:
    CTrayMenu::CState MenuState() const;
    void AddItem(QMenu& menu, const CTrayMenu::CItem& item, const CTrayMenu::CState& state);

    CTarnwickDlg& m_dlg;
    CMailGroup* m_mail;
    CActions m_actions;
    std::unique_ptr<QSystemTrayIcon> m_icon;
    std::unique_ptr<QMenu> m_menu;
    QString m_tip = "Tarnwick";
    int m_activity = -1;
};
