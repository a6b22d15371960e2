// CGuiSession: the desktop program from start to end on the same core as the headless one: the
// application object (settings, migration, program folder, program trace), the core's loop
// inside Qt's, the main window's logic with every function group, the window, the start-up
// keys and the command line, and Local Info at the end of start-up. The program runs one
// session in Qt's event loop; the tests run theirs the same way with a message box of their own.
#pragma once

#include <memory>
#include <string>

#include "foundation/message_box.h"
#include "gui/gui_mail_front_end.h"
#include "gui/loop_notifier.h"
#include "gui/main_window.h"
#include "gui/qt_message_box.h"
#include "platform/event_loop.h"
#include "shell/main_commands.h"
#include "shell/tarnwick_app.h"
#include "shell/tarnwick_dlg.h"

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
    CTarnwickDlg& Dlg() { return *m_dlg; }
    CMainCommands& Commands() { return *m_commands; }
    platform::CEventLoop& Loop() { return m_loop; }
    // nullptr when the program has no mail checker.
    CGuiMailFrontEnd* MailFrontEnd() { return m_mailFrontEnd.get(); }

private:
    CTarnwickApp m_app;
    platform::CEventLoop m_loop;
    CMainWindow m_window;
    CQtMessageBox m_qtMessageBox{&m_window};
    std::unique_ptr<CTarnwickDlg> m_dlg;
    std::unique_ptr<CMainCommands> m_commands;
    std::unique_ptr<CGuiMailFrontEnd> m_mailFrontEnd;
    std::unique_ptr<CLoopNotifier> m_notifier;
};
