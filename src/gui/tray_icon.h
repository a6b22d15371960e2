// CTrayIcon: the main window's icon in the desktop's tray (through QSystemTrayIcon, which speaks
// the desktop's StatusNotifierItem protocol where a watcher runs, else the XEmbed tray). It is
// there while "Minimize To Tray" is on and the desktop has a tray; its picture and tip follow the
// activity of the status lights; a left click restores the window. The tray menu (whose "Paste
// in" items take the clipboard's text) is given to the icon once and kept current as the state
// changes, so that a StatusNotifierItem host, which reads it over D-Bus, shows it as it is;
// while a modal window is open a click only beeps and the menu's items are grayed. The main
// window owns it and does what the menu asks.
#pragma once

#include <QIcon>
#include <QMenu>
#include <QObject>
#include <QSystemTrayIcon>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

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
    // What a click on the icon does (also what the tests call): a left click restores the
    // window; a right click shows the menu itself only where the tray does not (the tests).
    void OnClicked(bool rightButton);
    // The menu the tray shows, with the gray rules of now.
    QMenu& Menu();
    // The gray rules applied again (and the items made again when they changed: dial entries).
    void UpdateMenu();

private:
    CTrayMenu::CState MenuState() const;
    void BuildMenu(const std::vector<CTrayMenu::CItem>& items);
    void AddItem(QMenu& menu, const CTrayMenu::CItem& item);

    // Not owned: the main window's logic and its mail group (none without one); the main window
    // deletes this icon (UnbindPages) before they go.
    CTarnwickDlg& m_dlg;
    CMailGroup* m_mail;
    CActions m_actions;
    std::unique_ptr<QMenu> m_menu;  // before the icon, which shows it
    std::unique_ptr<QSystemTrayIcon> m_icon;
    std::vector<std::pair<QAction*, int>> m_commands;  // each item of m_menu and its command
    std::vector<std::string> m_itemTexts;              // the items m_menu was made of
    bool m_clipboardHasText = false;
    QString m_tip = "Tarnwick";
    int m_activity = -1;
};
