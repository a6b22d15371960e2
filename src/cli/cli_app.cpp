#include "cli/cli_app.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iostream>

#include "app/tarnwick_app.h"
#include "bookmarks/parameter_string.h"
#include "cli/cli_bookmarks.h"
#include "cli/cli_dial.h"
#include "cli/cli_mail.h"
#include "cli/cli_options.h"
#include "cli/command_document.h"
#include "cli/console_outputs.h"
#include "cli/console_view.h"
#include "cli/monitor_console.h"
#include "cli/run_document.h"
#include "cli/stop_on_interrupt.h"
#include "dns/search_types.h"
#include "foundation/command_line.h"
#include "foundation/failure_codes.h"
#include "foundation/version.h"
#include "platform/event_loop.h"
#include "platform/program_folder.h"
#include "platform/replace_file.h"
#include "platform/settings_store.h"
#include "shell/startup_keys.h"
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

// The report text of the function's last run, written as Save writes it: in one step, so that
// a full disk or a kill leaves the earlier file as it was. What is no file (a terminal, a pipe,
// /dev/stdout) is written to as it stands.
bool WriteReport(const CTarnwickDlg& dlg, int index, const std::string& path) {
    const auto& report = dlg.Function(index).report;
    const std::string text = report ? report() : std::string();
    struct stat info {};
    if (stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) {
        std::ofstream stream(path, std::ios::binary);
        return static_cast<bool>(stream << text) && static_cast<bool>(stream.flush());
    }
    return platform::ReplaceFile(path, text);
}

// The kind of the command's own document (command_document.h); "" for a function run and for
// the commands that have none.
std::string_view CommandKind(const CCliOptions& options) {
    if (options.checkMail) return "mail-check";
    if (options.newMail) return "new-mail";
    if (options.keepAlive) return "keep-alive";
    if (options.listBookmarks) return "bookmarks";
    if (!options.exportBookmarks.empty()) return "bookmarks-export";
    if (options.localInfo && options.parameters.empty() && options.bookmark.empty()) {
        return "local-info";
    }
    return "";
}

bool IsLocalInfoCommand(const CCliOptions& options) {
    return CommandKind(options) == "local-info";
}

// The document's members when the command failed before it found any.
std::string EmptyBody(std::string_view kind, const CCliOptions& options) {
    if (kind == "keep-alive") return KeepAliveBody(false, failure_code::kNoFailure, "dark");
    if (kind == "bookmarks") return BookmarksBody(CBookmarkTree(), nullptr);
    if (kind == "bookmarks-export") return BookmarksExportBody(options.exportBookmarks, {});
    if (kind == "local-info") return LocalInfoBody("", "");
    return "\"accounts\":[]";
}

// Local Info alone: its host name and addresses as its log file words them.
void PrintLocalInfo(const CTarnwickDlg& dlg, std::ostream& out) {
    if (!dlg.LocalHostName().empty()) out << "Local Hostname: " << dlg.LocalHostName() << "\n";
    std::string_view addresses = dlg.LocalAddresses();
    while (!addresses.empty()) {
        const std::size_t comma = addresses.find(", ");
        out << "Local IP Address: " << addresses.substr(0, comma) << "\n";
        addresses.remove_prefix(comma == std::string_view::npos ? addresses.size() : comma + 2);
    }
}

// A command that runs no function: its text, or in a machine format its document (a usage
// error, status 2, writes none). Returns the exit status.
int RunCommand(CTarnwickDlg& dlg, CMailGroup* mail, const CCliOptions& options, bool machine,
               const CConsoleMessageBox& messageBox, std::ostream& out, std::ostream& err) {
    std::string body;
    int code = failure_code::kNoFailure;
    int status = exit_status::kSuccess;
    if (IsMailCommand(options)) {
        status = RunMailCommand(dlg, mail, options, std::cin, out, err, machine ? &body : nullptr,
                                &code);
    } else if (IsDatabaseCommand(options)) {
        RunDatabaseCommand(dlg.Database(), options, out, machine ? &body : nullptr);
    } else {
        dlg.LocalInfo();
        while (dlg.LocalInfoRunning() && dlg.Loop().RunOnce(10)) {
        }
        body = LocalInfoBody(dlg.LocalHostName(), dlg.LocalAddresses());
        if (!machine) PrintLocalInfo(dlg, out);
    }
    if (status == exit_status::kSuccess && messageBox.Count() != 0) status = exit_status::kFailed;
    if (machine && status != exit_status::kUsage) {
        const std::string_view kind = CommandKind(options);
        const CCommandEnd end{.code = code,
                              .text = messageBox.LastText(),
                              .status = status,
                              .time = std::chrono::system_clock::now()};
        out << CommandDocument(kind, body.empty() ? EmptyBody(kind, options) : body, end)
            << std::flush;
    }
    return status;
}

}  // namespace

CCliApp::CCliApp(std::ostream& out, std::ostream& err, Installer install)
    : m_out(out), m_err(err), m_install(std::move(install)) {}

int CCliApp::Run(const std::vector<std::string>& arguments) {
    std::string error;
    std::optional<CCliOptions> options = ParseCliOptions(arguments, error);
    if (!options) {
        m_err << "tarnwick-cli: " << error << "\n" << kCliUsage;
        return exit_status::kUsage;
    }
    if (options->help) {
        m_out << kCliUsage;
        return exit_status::kSuccess;
    }
    if (options->version) {
        m_out << kTarnwickVersion << "\n";
        return exit_status::kSuccess;
    }
    std::string parameters = CTarnwickApp::UnwrapCommandLine(options->parameters);
    const bool command =
        IsDatabaseCommand(*options) || IsMailCommand(*options) || IsLocalInfoCommand(*options);
    if (parameters.empty() && options->bookmark.empty() && !command && !IsDialCommand(*options)) {
        m_err << "tarnwick-cli: no parameter string given\n" << kCliUsage;
        return exit_status::kUsage;
    }

    const ECliFormat format = options->format.value_or(ECliFormat::kText);
    const std::string_view kind = CommandKind(*options);
    if ((command || IsDialCommand(*options)) &&
        (format == ECliFormat::kCsv || (format != ECliFormat::kText && kind.empty() &&
                                        !IsDialCommand(*options)))) {
        m_err << (format == ECliFormat::kCsv
                      ? "tarnwick-cli: --format csv goes with a parameter string or --bookmark\n"
                      : "tarnwick-cli: --format json and jsonl go with a parameter string, "
                        "--bookmark, --check-mail, --new-mail, --keep-alive, --list-bookmarks, "
                        "--export-bookmarks, --local-info, --dial, --hang-up and "
                        "--dial-entries\n");
        return exit_status::kUsage;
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
    CTarnwickApp::CFrontEnd frontEnd{view, &status, all};
    // A function's run has no use for the dial-up service; what tests connections has.
    const std::string dial = ReadStartupKeys(parameters).dial;
    frontEnd.dialUp = IsDialCommand(*options) || IsMailCommand(*options) || !dial.empty();
    CTarnwickDlg& dlg = app.CreateMainWindow(frontEnd, m_install);
    // No window to wait for: the start-up boxes go to the notices.
    dlg.OnWindowShown();
    SetMessageBox(&messageBox);
    if (options->logFiles) dlg.SetLogFiles(*options->logFiles);
    if (options->traceFiles) dlg.SetTraceFiles(*options->traceFiles);
    if (IsDialCommand(*options)) {
        const int status = RunDialCommand(dlg.Dialer(), loop, *options, format, m_out, m_err);
        return status == exit_status::kSuccess && messageBox.Count() != 0 ? exit_status::kFailed
                                                                          : status;
    }
    if (command) {
        return RunCommand(dlg, app.Groups().mail, *options, format != ECliFormat::kText,
                          messageBox, m_out, m_err);
    }
    if (!options->bookmark.empty() && !UseBookmark(dlg.Database(), *options, parameters, error)) {
        if (!error.empty()) m_err << "tarnwick-cli: " << error << "\n";
        return messageBox.Count() == 0 ? exit_status::kUsage : exit_status::kFailed;
    }

    std::string client;
    FilterCommandLineText(parameters, "Client", client);
    const int index = CTarnwickDlg::FunctionIndex(client);
    if (index == CTarnwickDlg::kNoFunction) {
        m_err << "tarnwick-cli: the parameter string names no function: " << parameters << "\n";
        return exit_status::kUsage;
    }
    if (!dlg.HasLauncher(index)) {
        m_err << "tarnwick-cli: " << client << " cannot be run from the command line yet\n";
        return exit_status::kUsage;
    }
    // The page would keep its previous choice without a word.
    if (const auto unknown = FindUnknownChoice(client, parameters, kSearchTypeTexts)) {
        m_err << "tarnwick-cli: " << unknown->key << " \"" << unknown->value
              << "\" names none of: " << unknown->choices << "\n";
        return exit_status::kUsage;
    }

    if (format == ECliFormat::kCsv && !HasListOutput(index)) {
        m_err << "tarnwick-cli: --format csv is for the functions that list rows (Ping, "
                 "TraceRoute, NetScanner, DBScanner); "
              << client << " writes text\n";
        return exit_status::kUsage;
    }

    if (options->localInfo) {
        dlg.LocalInfo();
        // A completion runs at the start of an iteration, which may then wait: poll.
        while (dlg.LocalInfoRunning() && loop.RunOnce(10)) {
        }
    }
    CRunRecord record{.function = CTarnwickDlg::ClientName(index),
                      .list = &outputs.List(index),
                      .pane = &outputs.Pane(index),
                      .statistics = &outputs.Statistics(index),
                      .data = &outputs.Data(index),
                      .start = std::chrono::system_clock::now()};
    // The "Dial" key: the entry is dialled first, and the run follows when the dial has ended.
    dlg.Dialer().DialByName(dial);
    while (dlg.Dialer().IsDialling() && loop.RunOnce(100)) {
    }
    const bool activated = dlg.ProcessCommandLine(parameters);
    if (CFunctionPage* page = dlg.Page(index)) record.parameters = page->GetParameterString();
    dlg.SetQuitAfterRun(true);  // the headless program always ends with its run
    if (!activated && !dlg.IsBusy()) dlg.Go();
    const bool started = dlg.IsBusy();
    bool stopped = false;  // by Ctrl+C before the run had finished
    if (started) {
        CStopOnInterrupt interrupt(loop, [&dlg] { dlg.Stop(); });
        loop.Run();
        stopped = interrupt.Stopped();
    } else {
        notices.ShowIn(messageBox);  // they may tell why it did not start
    }
    outputs.PrintAtEnd(started ? index : -1);
    const auto& lastError = dlg.Function(index).lastError;
    record.errorCode = lastError ? lastError() : failure_code::kNoFailure;
    record.stopped = stopped;
    const bool reportFailed =
        !options->reportFile.empty() && !WriteReport(dlg, index, options->reportFile);
    record.failed = !started || messageBox.Count() != 0 ||
                    record.errorCode != failure_code::kNoFailure || reportFailed;
    // Ctrl+C is how a kept run ends: it ends well when it had answers.
    const bool keptWell = stopped && monitor.Started() && monitor.Answers() > 0;
    record.status = (record.stopped && !keptWell) || record.failed ? exit_status::kFailed
                                                                   : exit_status::kSuccess;
    if (format == ECliFormat::kJson || format == ECliFormat::kJsonLines) {
        record.errorText = messageBox.LastText();
        if (const auto& answer = dlg.Function(index).answerJson) record.answerJson = answer();
        record.end = std::chrono::system_clock::now();
        const bool table = monitor.Started() && monitor.Kind() == IMonitorOutput::kTrace;
        m_out << (table ? MonitorTableDocument(record, monitor.Rounds()) : RunDocument(record))
              << std::flush;
    }
    if (reportFailed) {
        m_err << "tarnwick-cli: cannot write the report to " << options->reportFile << "\n";
    }
    return record.status;
}
