#include "gui/gui_session.h"

#include "gui/file_chooser.h"
#include "mail/mail_group.h"
#include "shell/startup_keys.h"

CGuiSession::CGuiSession(const std::string& settingsPath, IMessageBox* messageBox)
    : m_messageBox(messageBox ? messageBox : &m_qtMessageBox) {
    m_app.InitInstance(settingsPath);
    m_fileFolders = std::make_unique<CFileFolders>(m_app.Settings());
    SetFileFolders(m_fileFolders.get());
}

CGuiSession::~CGuiSession() {
    SetFileFolders(nullptr);
    m_loopNotifier.reset();
    m_mailFrontEnd.Attach(nullptr);
    m_window.UnbindPages();
    m_commands.reset();
    // The program settings are written and the main window goes (its pages write theirs).
    m_app.ExitInstance();
    SetMessageBox(nullptr);
}

// The new-mail notice's action opens the window as a click on the new-mail icon does.
void CGuiSession::OpenNewMailFromNotice() {
    if (m_app.Groups().mail) m_app.Groups().mail->OnNewMailIconClicked();
}

void CGuiSession::Start(const std::string& commandLine, bool localInfo) {
    m_app.SetCommandLine(commandLine);
    SetMessageBox(m_messageBox);
    CTarnwickApp::CFrontEnd frontEnd{m_window, m_window.StatusLine(), m_window.Outputs(),
                                     ReadStartupKeys(m_app.CommandLine()), &m_mailFrontEnd};
    CTarnwickDlg& dlg = m_app.CreateMainWindow(frontEnd);
    dlg.SetDesktopNotices(&m_notifier);
    m_mailFrontEnd.Attach(m_app.Groups().mail);
    m_commands = std::make_unique<CMainCommands>(dlg);
    m_loopNotifier = std::make_unique<CLoopNotifier>(m_app.Loop());
    m_window.BindPages(dlg, *m_commands, m_app.Groups());
    m_window.ShowAtStart();
    dlg.OnWindowShown();
    // The "Dial" key dials its entry once the window, its timers and the tray are set up; the
    // duties start and the rest of the string is applied when the dial has ended (at once
    // without the key).
    dlg.Dialer().DialByNameThen(dlg.StartupKeys().dial, [this, &dlg] {
        m_app.StartDuties();
        dlg.ProcessCommandLine(m_app.CommandLine());
        m_window.UpdateCommands();
    });
    if (localInfo) dlg.LocalInfo();
    m_window.UpdateCommands();
}
