#include "cli/cli_app.h"

#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iostream>

#include "app/tarnwick_app.h"
#include "bookmarks/parameter_string.h"
#include "cli/cli_bookmarks.h"
#include "cli/cli_mail.h"
#include "cli/cli_options.h"
#include "cli/console_outputs.h"
#include "cli/console_view.h"
#include "cli/monitor_console.h"
#include "cli/run_document.h"
#include "cli/stop_on_interrupt.h"
#include "dns/search_types.h"
#include "foundation/command_line.h"
#include "foundation/version.h"
#include "platform/event_loop.h"
#include "platform/program_folder.h"
#include "platform/settings_store.h"
#include "shell/tarnwick_dlg.h"

namespace {

// Resets the process-wide services the run installed, however it ends.
struct CRunScope {
    ~CRunScope() {
        SetMessageBox(nullptr);
        platform::SetProgramFolder("");
    }
};

// The start-up's notices (no ICMP socket for Ping and TraceRoute) concern single
// functions: they are kept and shown only when the run then does not start.
class CStartupNotices : public IMessageBox {
public:
    void Show(std::string_view text, EMessageIcon icon) override {
        m_notices.emplace_back(std::string(text), icon);
    }
    void ShowIn(IMessageBox& box) const {
        for (const auto& [text, icon] : m_notices) box.Show(text, icon);
    }

private:
    std::vector<std::pair<std::string, EMessageIcon>> m_notices;
};

// The report text of the function's last run, as Save writes it.
bool WriteReport(const CTarnwickDlg& dlg, int index, const std::string& path) {
    const auto& report = dlg.Function(index).report;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (report) file << report();
    return static_cast<bool>(file.flush());
}

}  // namespace

CCliApp::CCliApp(std::ostream& out, std::ostream& err, Installer install)
    : m_out(out), m_err(err), m_install(std::move(install)) {}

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
    std::string parameters = CTarnwickApp::UnwrapCommandLine(options->parameters);
    if (parameters.empty() && options->bookmark.empty() && !IsDatabaseCommand(*options) &&
        !IsMailCommand(*options)) {
        m_err << "tarnwick-cli: no parameter string given\n" << kCliUsage;
        return 2;
    }

    const ECliFormat format = options->format.value_or(ECliFormat::kText);
    if (format != ECliFormat::kText && (IsDatabaseCommand(*options) || IsMailCommand(*options))) {
        m_err << "tarnwick-cli: --format goes with a parameter string or --bookmark\n";
        return 2;
    }

    CRunScope scope;
    platform::SetProgramFolder(options->dataDir.empty() ? "" : options->dataDir + "/");
    CTarnwickApp app;
    if (options->defaults) {
        app.InitInstance("");
    } else {
        app.InitInstance(options->configDir.empty() ? platform::CSettingsStore::DefaultPath()
                                                    : options->configDir + "/Tarnwick.conf");
    }
    platform::CEventLoop& loop = app.Loop();

    // Server text reaches a terminal only in visible form.
    const bool outTerminal = &m_out == &std::cout && isatty(STDOUT_FILENO);
    const bool errTerminal = &m_err == &std::cerr && isatty(STDERR_FILENO);
    CConsoleMessageBox messageBox(m_err, errTerminal);
    CStartupNotices notices;
    SetMessageBox(&notices);
    CConsoleView view(loop, options->verbose ? &m_err : nullptr);
    CConsoleTextLine status(m_err, options->verbose, errTerminal);
    CConsoleOutputs outputs(m_out, format, outTerminal);
    CMonitorConsole monitor(m_out, format);
    CConsoleOutputs::Outputs all = outputs.All();
    all[CTarnwickDlg::kPing].monitor = all[CTarnwickDlg::kTraceRoute].monitor = &monitor;
    // The main window goes before the console it writes to.
    struct CMainWindowScope {
        CTarnwickApp& app;
        ~CMainWindowScope() { app.DestroyMainWindow(); }
    } mainWindowScope{app};
    CTarnwickDlg& dlg = app.CreateMainWindow({view, &status, all}, m_install);
    SetMessageBox(&messageBox);
    if (options->logFiles) dlg.SetLogFiles(*options->logFiles);
    if (options->traceFiles) dlg.SetTraceFiles(*options->traceFiles);
    if (IsMailCommand(*options)) {
        const int status = RunMailCommand(dlg, app.Groups().mail, *options, std::cin, m_out, m_err);
        return status == 0 && messageBox.Count() != 0 ? 1 : status;
    }
    if (IsDatabaseCommand(*options)) {
        RunDatabaseCommand(dlg.Database(), *options);
        return messageBox.Count() == 0 ? 0 : 1;
    }
    if (!options->bookmark.empty() && !UseBookmark(dlg.Database(), *options, parameters, error)) {
        m_err << "tarnwick-cli: " << error << "\n";
        return messageBox.Count() == 0 ? 2 : 1;
    }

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
    // The page would keep its previous choice without a word.
    if (const auto unknown = FindUnknownChoice(client, parameters, kSearchTypeTexts)) {
        m_err << "tarnwick-cli: " << unknown->key << " \"" << unknown->value
              << "\" names none of: " << unknown->choices << "\n";
        return 2;
    }

    if (format == ECliFormat::kCsv && !HasListOutput(index)) {
        m_err << "tarnwick-cli: --format csv is for the functions that list rows (Ping, "
                 "TraceRoute, NetScanner, DBScanner); "
              << client << " writes text\n";
        return 2;
    }

    if (options->localInfo) {
        dlg.LocalInfo();
        // A completion runs at the start of an iteration, which may then wait: poll.
        while (dlg.LocalInfoRunning() && loop.RunOnce(10)) {
        }
    }
    std::int32_t activate = 0;
    FilterCommandLineNumber(parameters, "Activate", activate);
    CRunRecord record{.function = CTarnwickDlg::ClientName(index),
                      .list = &outputs.List(index),
                      .pane = &outputs.Pane(index),
                      .statistics = &outputs.Statistics(index),
                      .start = std::chrono::system_clock::now()};
    dlg.ProcessCommandLine(parameters);
    if (CFunctionPage* page = dlg.Page(index)) record.parameters = page->GetParameterString();
    dlg.SetQuitAfterRun(true);  // the headless program always ends with its run
    if (activate == 0 && !dlg.IsBusy()) dlg.Go();
    const bool started = dlg.IsBusy();
    bool stopped = false;  // by Ctrl+C before the run had finished
    if (started) {
        CStopOnInterrupt interrupt(loop, dlg);
        loop.Run();
        stopped = interrupt.Stopped();
    } else {
        notices.ShowIn(messageBox);  // they may tell why it did not start
    }
    outputs.PrintAtEnd();
    const auto& lastError = dlg.Function(index).lastError;
    if (format == ECliFormat::kJson || format == ECliFormat::kJsonLines) {
        record.errorCode = lastError ? lastError() : 0;
        record.errorText = messageBox.LastText();
        record.end = std::chrono::system_clock::now();
        const bool table = monitor.Started() && monitor.Kind() == IMonitorOutput::kTrace;
        m_out << (table ? MonitorTableDocument(record, monitor.Rounds()) : RunDocument(record))
              << std::flush;
    }
    if (!options->reportFile.empty() && !WriteReport(dlg, index, options->reportFile)) {
        m_err << "tarnwick-cli: cannot write the report to " << options->reportFile << "\n";
        return 1;
    }
    // Ctrl+C is how a kept run ends: it ends well when it had answers.
    if (stopped && monitor.Started() && monitor.Answers() > 0) stopped = false;
    return started && !stopped && messageBox.Count() == 0 && (!lastError || lastError() == 0) ? 0
                                                                                              : 1;
}
