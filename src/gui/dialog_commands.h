// CDialogCommands: the window's commands that open a modal window or leave the program: the
// Settings sheet (with the steps of the Settings command around it), Winsock Information,
// Diagnostics, Tip of the Day, About, and the help, homepage and feedback commands.
#pragma once

#include <QWidget>
#include <functional>

#include "app/function_groups.h"
#include "shell/help_commands.h"
#include "shell/main_menu.h"

class CTarnwickDlg;

class CDialogCommands {
public:
    // afterSettings: the window shows the animation, the lights and the tray icon anew.
    CDialogCommands(QWidget* window, CTarnwickDlg& dlg, const CInstalledGroups& groups,
                    std::function<void()> afterSettings);

    // True when the command was one of these.
    bool OnCommand(CMainMenu::ECommand command);
    void Settings();
    void Diagnostics();
    void TipOfTheDay();

private:
    // Made for each command, so that the opener in place at that time is used.
    CHelpCommands Help() const;

    // Not owned: the main window, which owns these commands, and its logic, which outlives them
    // (UnbindPages deletes them first); the callback captures the main window.
    QWidget* m_window;
    CTarnwickDlg& m_dlg;
    CInstalledGroups m_groups;
    std::function<void()> m_afterSettings;
};
