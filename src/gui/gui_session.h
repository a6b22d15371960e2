// CGuiSession: the desktop program from start to end on the composition root the headless one
// uses (CTarnwickApp: settings, migration, program folder, program trace, the loop, the main
// window's logic with every function group), the core's loop inside Qt's, the window, the
// start-up keys and the command line, the duties started once the window is shown, the desktop
// notices and the file dialogs' folders, and Local Info at the end of start-up. The program runs
// one session in Qt's event loop; the tests run theirs the same way with a message box of their
// own.
#pragma once

#include <memory>
#include <string>

#include "app/tarnwick_app.h"
#include "foundation/message_box.h"
#include "gui/desktop_notifier.h"
#include "gui/gui_mail_front_end.h"
#include "gui/loop_notifier.h"
#include "gui/main_window.h"
#include "gui/qt_message_box.h"
#include "shell/file_folders.h"
#include "shell/main_commands.h"

class CGuiSession {
public:
    // settingsPath: the settings file; messageBox: where the core's message boxes go (none: Qt
    // message boxes over the window).
    explicit CGuiSession(const std::string& settingsPath, IMessageBox* messageBox = nullptr);
    ~CGuiSession();
    CGuiSession(const CGuiSession&) = delete;
    CGuiSession& operator=(const CGuiSession&) = delete;

    // The start-up: commandLine is the parameter string (may be empty). localInfo: Local Info
    // runs at its end, asking the system's resolver for this machine's name and addresses (the
    // tests outside a namespace of their own leave it out).
    void Start(const std::string& commandLine, bool localInfo = true);

    CMainWindow& Window() { return m_window; }
    CTarnwickDlg& Dlg() { return *m_app.MainWindow(); }
    const CInstalledGroups& Groups() const { return m_app.Groups(); }
    // The settings, there from the making of the session (before Start).
    CSettings& Settings() { return m_app.Settings(); }
    CMainCommands& Commands() { return *m_commands; }
    platform::CEventLoop& Loop() { return m_app.Loop(); }
    CGuiMailFrontEnd& MailFrontEnd() { return m_mailFrontEnd; }

private:
    void OpenNewMailFromNotice();

    // The window goes last: the main window's logic shows itself on it to its end.
    CMainWindow m_window;
    CQtMessageBox m_qtMessageBox{&m_window};
    // Not owned: the test's message box, which outlives the session, or m_qtMessageBox.
    IMessageBox* m_messageBox;
    CGuiMailFrontEnd m_mailFrontEnd{[this](bool enabled) { m_window.EnableCheckMail(enabled); }};
    CDesktopNotifier m_notifier{[this] { OpenNewMailFromNotice(); }};
    CTarnwickApp m_app;
    std::unique_ptr<CMainCommands> m_commands;
    std::unique_ptr<CLoopNotifier> m_loopNotifier;
    std::unique_ptr<CFileFolders> m_fileFolders;
};
