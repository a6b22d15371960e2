#include "cli/cli_app.h"

#include <fstream>

#include "cli/cli_options.h"
#include "cli/console_outputs.h"
#include "cli/console_view.h"
#include "foundation/program_trace.h"
#include "foundation/version.h"
#include "platform/event_loop.h"
#include "platform/program_folder.h"
#include "platform/settings_store.h"
#include "shell/command_line.h"
#include "shell/tarnwick_app.h"
#include "shell/tarnwick_dlg.h"

namespace {

// Resets the process-wide services the run installed, however it ends.
struct CRunScope {
    ~CRunScope() {
        SetMessageBox(nullptr);
        CProgramTrace::Instance().Close();
        platform::SetProgramFolder("");
    }
};

}  // namespace

int CCliApp::Run(const std::vector<std::string>& arguments) {
    std::string error;
    std::optional<CCliOptions> options = ParseCliOptions(arguments, error);
    if (!options) {
        m_err << "tarnwick-cli: " << error << "\n" << kCliUsage;
        return 2;
    }
    if (options->help) {
        m_out << kCliUsage;
        return 0;
    }
    if (options->version) {
        m_out << kTarnwickVersion << "\n";
        return 0;
    }
    const std::string parameters = CTarnwickApp::UnwrapCommandLine(options->parameters);
    if (parameters.empty()) {
        m_err << "tarnwick-cli: no parameter string given\n" << kCliUsage;
        return 2;
    }

    CRunScope scope;
    platform::SetProgramFolder(options->dataDir.empty() ? "" : options->dataDir + "/");
    CTarnwickApp app;
    app.InitInstance(options->configDir.empty() ? platform::CSettingsStore::DefaultPath()
                                                : options->configDir + "/Tarnwick.conf");
    CProgramTrace::Instance().SetFolder(app.ProgramFolder());
    CProgramTrace::Instance().SetEnabled(app.ProgramTrace());

    CConsoleMessageBox messageBox(m_err);
    SetMessageBox(&messageBox);
    platform::CEventLoop loop;
    CConsoleView view(loop);
    CConsoleTextLine status(m_err, options->verbose);
    CTarnwickDlg dlg(loop, view, app.Settings());
    dlg.SetStatusLine(&status);
    dlg.OnInitDialog();
    if (options->logFiles) dlg.SetLogFiles(*options->logFiles);
    if (options->traceFiles) dlg.SetTraceFiles(*options->traceFiles);

    std::string client;
    FilterCommandLineText(parameters, "Client", client);
    const int index = CTarnwickDlg::FunctionIndex(client);
    if (index == CTarnwickDlg::kNoFunction) {
        m_err << "tarnwick-cli: the parameter string names no function: " << parameters << "\n";
        return 2;
    }
    if (!dlg.HasLauncher(index)) {
        m_err << "tarnwick-cli: " << client << " cannot be run from the command line yet\n";
        return 2;
    }

    std::int32_t activate = 0;
    FilterCommandLineNumber(parameters, "Activate", activate);
    dlg.ProcessCommandLine(parameters);
    dlg.SetQuitAfterRun(true);  // the headless program always ends with its run
    if (activate == 0 && !dlg.IsBusy()) dlg.Go();
    if (dlg.IsBusy()) loop.Run();
    return messageBox.Count() == 0 ? 0 : 1;
}
