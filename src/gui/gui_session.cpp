#include "gui/gui_session.h"

#include "foundation/program_trace.h"
#include "shell/function_groups.h"
#include "shell/startup_keys.h"

CGuiSession::CGuiSession(const std::string& settingsPath, IMessageBox* messageBox) {
    m_app.InitInstance(settingsPath);
    CProgramTrace::Instance().SetFolder(m_app.ProgramFolder());
    CProgramTrace::Instance().SetEnabled(m_app.ProgramTrace());
    SetMessageBox(messageBox ? messageBox : &m_qtMessageBox);
    m_dlg = std::make_unique<CTarnwickDlg>(m_loop, m_window, m_app.Settings());
    m_commands = std::make_unique<CMainCommands>(*m_dlg);
    m_window.AttachOutputs(*m_dlg);
    InstallFunctionGroups(*m_dlg);
    if (m_dlg->Mail()) {
        m_mailFrontEnd = std::make_unique<CGuiMailFrontEnd>(
            *m_dlg->Mail(), [this](bool enabled) { m_window.EnableCheckMail(enabled); });
    }
    m_notifier = std::make_unique<CLoopNotifier>(m_loop);
    QObject::connect(m_notifier.get(), &CLoopNotifier::Dispatched, &m_window,
                     &CMainWindow::OnLoopDispatched);
}

CGuiSession::~CGuiSession() {
    m_notifier.reset();
    m_mailFrontEnd.reset();
    m_window.UnbindPages();
    m_commands.reset();
    m_dlg.reset();  // the pages write their settings
    SetMessageBox(nullptr);
    CProgramTrace::Instance().Close();
}

void CGuiSession::Start(const std::string& commandLine, bool localInfo) {
    m_app.SetCommandLine(commandLine);
    m_dlg->ApplyStartupKeys(ReadStartupKeys(m_app.CommandLine()));
    m_window.BindPages(*m_dlg, *m_commands);
    m_dlg->OnInitDialog();
    m_window.ShowAtStart();
    m_window.OnLoopDispatched();
    // Dialling an entry comes with the dial-up service; the rest of the string is applied here.
    m_dlg->ProcessCommandLine(m_app.CommandLine());
    if (localInfo) m_dlg->LocalInfo();
    m_window.OnLoopDispatched();
}
