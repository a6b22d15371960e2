// CTarnwickDlg: the logic of the main window without its widgets. It keeps the
// table of the nine functions, the selected tab and the function last
// launched, the busy and idle states, the Stop dispatch, the command line and
// the quit-after-run flag.
//
// The functions come in groups (Ping and TraceRoute; NSLookUp; ...), which the
// composition root (app/) builds. A group owns its pages and its engines with
// their completions, and gives the window for each of its functions an entry
// (function_host.h): the page, the launcher (Go on its tab), the stop (the
// Cancel of its engines), the report text, the last error code and what the
// window must know of the function. Groups see the window only through
// IFunctionHost and IDutyHost.
#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "appdb/tarnwick_db.h"
#include "foundation/outputs.h"
#include "platform/dial_up_backend.h"
#include "platform/window.h"
#include "shell/dial_up.h"
#include "shell/function_host.h"
#include "shell/function_page.h"
#include "shell/main_view.h"
#include "shell/startup_keys.h"
#include "shell/status_lights.h"

class CTarnwickDlg : public platform::CWindow, public IDutyHost {
public:
    // The name of a function in parameter strings ("Quote Of The Day") and its
    // tab text ("QoD"); FunctionIndex is -1 for a name that is no function.
    static std::string_view ClientName(int index);
    static std::string_view TabText(int index);
    static int FunctionIndex(std::string_view clientName);
    // What a function shows its results in, for every front end: a list (Ping, TraceRoute,
    // NetScanner, DBScanner; the others a text pane), and a statistics line under it (Ping and
    // TraceRoute).
    static bool HasList(int index);
    static bool HasStatistics(int index) { return index == kPing || index == kTraceRoute; }
    // A function's list takes clicks while no function runs, Ping's and TraceRoute's only with
    // an ICMP socket.
    bool ListEnabled(int index) const {
        return HasList(index) && !m_busy && (m_rawIcmpAvailable || !NeedsIcmp(index));
    }
    // The clock text of a page that shows one, for a moment: local time, hours without a
    // leading zero.
    static std::string ClockText(std::time_t when);

    CTarnwickDlg(platform::CEventLoop& loop, IMainView& view, CSettings& settings);
    // The groups go first: they use the window's database, lights and dial-up service.
    ~CTarnwickDlg() override;

    // Start-up: reads the program settings (CProgramSettings), takes the file and host input
    // switches from them and shows the remembered tab.
    void OnInitDialog();
    // The program settings as read at start-up; the window keeps its placement and height
    // here for the save at the end (CTarnwickApp::ExitInstance).
    CProgramSettings& ProgramSettings() { return m_program; }
    // The start-up keys of the command line: opens the application database
    // unless told not to, starts minimized when asked. The front end then
    // applies the whole command line with ProcessCommandLine.
    void ApplyStartupKeys(const CStartupKeys& keys);
    const CStartupKeys& StartupKeys() const { return m_startupKeys; }

    void AddGroup(std::unique_ptr<CFunctionGroup> group) { m_groups.push_back(std::move(group)); }
    bool HasLauncher(int index) const;
    void SetOutputs(int index, COutputs outputs) { m_outputs.at(index) = outputs; }
    CFunctionPage* Page(int index) const { return m_functions.at(index).page; }

    void Go();
    void SelectFunction(int index);
    // Clear's part of the main window: when expanded, Stop and hide the output area until the
    // next run.
    void Collapse();
    // Applies a parameter string: its function's page reads it, and "Activate" runs the
    // function at once; true when the string asked for that run.
    bool ProcessCommandLine(const std::string& parameters);

    void OnOK() { OnCancel(); }
    void OnCancel();

    int SelectedFunction() const { return m_selected; }
    int CurrentFunction() const override { return m_current; }
    bool IsBusy() const { return m_busy; }
    // Whether the function has run since the start (a report of one that never ran is empty).
    bool HasRun(int index) const { return index >= 0 && index < kFunctionCount && m_ran[index]; }
    bool IsExpanded() const { return m_expanded; }
    void SetQuitAfterRun(bool quit) { m_quitAfterRun = quit ? 1 : 0; }

    void SetStatusLine(ITextLine* statusLine) { m_statusLine = statusLine; }
    bool TraceFiles() const { return m_files.traceFiles; }
    bool LogFiles() const { return m_files.logFiles; }
    void SetTraceFiles(bool on) { m_files.traceFiles = on; }
    void SetLogFiles(bool on) { m_files.logFiles = on; }
    // Without an ICMP socket the functions that need one cannot run: Go does nothing on
    // their tabs and their pages stay disabled after every run.
    bool RawIcmpAvailable() const { return m_rawIcmpAvailable; }
    bool SmartAddressSplitting() const { return m_hostInput.smartAddressSplitting; }
    void SetAddressSwitches(bool smartSplitting, bool deObfuscate) {
        m_hostInput.smartAddressSplitting = smartSplitting;
        m_hostInput.deObfuscateAddresses = deObfuscate;
    }

    // The main window's part of the Settings command (the duties are told beside it, see
    // app/settings_command.h): while the sheet is open the settings-open flag holds the mail
    // check back and the modal flag keeps the tray icon from restoring the window; opening
    // turns the keep-alive and mail error lights dark.
    void OpenSettings();
    void CloseSettings();
    bool SettingsOpen() const { return m_settingsOpen; }
    bool Modal() const { return m_modal; }
    bool DeObfuscateAddresses() const { return m_hostInput.deObfuscateAddresses; }

    void LocalInfo();
    bool LocalInfoRunning() const;
    // What the last Local Info found: the host name and the addresses joined by ", ".
    const std::string& LocalHostName() const { return m_localHostName; }
    const std::string& LocalAddresses() const { return m_localAddresses; }
    // One tick of the keep-alive timer, and whether an attempt is under way.
    void KeepAlive();
    bool KeepAliveRunning() const;

    // The tray tip as the front end shows it.
    std::string TrayTip() const { return m_statusLights.TrayTip(m_busy); }
    void SetDialUp(const IDialUpBackend& backend) { m_dialUp = &backend; }
    // Dial-up networking: the menus' entries, dialling and hanging up.
    CDialUp& Dialer() { return m_dialer; }
    const CDialUp& Dialer() const { return m_dialer; }

    std::string TitleSuffix() const;

    // IFunctionHost
    platform::CEventLoop& Loop() const override { return CWindow::Loop(); }
    CSettings& Settings() const override { return m_settings; }
    ITextLine* StatusLine() const override { return m_statusLine; }
    const COutputs& Outputs(int index) const override { return m_outputs.at(index); }
    const CFileSwitches& FileSwitches() const override { return m_files; }
    const CHostInputOptions& HostInput() const override { return m_hostInput; }
    void SetFunction(int index, CFunction function) override {
        m_functions.at(index) = std::move(function);
    }
    const CFunction& Function(int index) const override { return m_functions.at(index); }
    void SetCurrentFunction(int index) override { m_current = index; }
    void BeginFunction() override;
    // The end of an interactive run: idle state, the page's after-run request,
    // then the close request when the run was to end the program.
    void FinishFunction(int index) override;
    void EndFunction() override;
    void Stop() override;
    bool QuitAfterRun() const override { return m_quitAfterRun != 0; }
    void OnClose() override;
    void SetRawIcmpAvailable(bool available) override { m_rawIcmpAvailable = available; }
    void ShowStartupBox(std::string text, EMessageIcon icon) override;
    // The front end has shown the window, or has none to show: the start-up boxes waiting are
    // shown now, later ones at once.
    void OnWindowShown();
    void SetLocalInfoRun(CLocalInfoRun run) override { m_localInfoRun = std::move(run); }
    void SetLocalInfo(std::string hostName, std::string addresses) override;
    void SetLocalInfoFailure(std::string hostName, std::string failure) override;

    // IDutyHost
    platform::CWindow& Window() override { return *this; }
    CTarnwickDB& Database() override { return m_database; }
    CStatusLights& StatusLights() override { return m_statusLights; }
    // The connection tests of the duties: the dialer's unless another is given.
    const IDialUpBackend& DialUp() const override { return *m_dialUp; }
    void AddMessageHandler(MessageHandler handler) override {
        m_handlers.push_back(std::move(handler));
    }
    void SetKeepAliveRun(CKeepAliveRun run) override { m_keepAliveRun = std::move(run); }
    std::int32_t KeepAliveError() const override { return m_keepAliveError; }
    void SetKeepAliveError(std::int32_t code) override { m_keepAliveError = code; }
    IDesktopNotices* DesktopNotices() const override { return m_notices; }
    // The front end's notices (not owned; it outlives the window's logic), nullptr for none.
    void SetDesktopNotices(IDesktopNotices* notices) { m_notices = notices; }

private:
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam,
                                 platform::LPARAM lParam) override;
    void ShowStatus(std::string_view text);
    void EnablePages(bool enabled);
    void OnTabChanged(int index);
    bool NeedsIcmp(int index) const;
    // Timer 5 runs while the tab of a page with a clock is shown and keeps its clock current.
    void ShowClock();

    // Not owned: the front end's view and the application object's settings, which outlive the main
    // window (the application object destroys it first).
    IMainView& m_view;
    CSettings& m_settings;
    CTarnwickDB m_database;
    CStartupKeys m_startupKeys;
    // Not owned: the front end's status line, which outlives the main window.
    ITextLine* m_statusLine = nullptr;
    std::array<CFunction, kFunctionCount> m_functions;
    std::array<COutputs, kFunctionCount> m_outputs;
    std::vector<std::unique_ptr<CFunctionGroup>> m_groups;
    std::vector<MessageHandler> m_handlers;

    int m_selected = kPing;
    int m_current = kNoFunction;
    bool m_busy = false;
    std::array<bool, kFunctionCount> m_ran{};
    bool m_expanded = false;
    std::int32_t m_quitAfterRun = 0;
    CProgramSettings m_program;
    CFileSwitches m_files;
    CHostInputOptions m_hostInput;
    bool m_rawIcmpAvailable = true;
    bool m_windowShown = false;
    std::vector<std::pair<std::string, EMessageIcon>> m_startupBoxes;  // waiting for the window
    std::string m_localHostName;
    std::string m_localAddresses;
    CLocalInfoRun m_localInfoRun;
    CKeepAliveRun m_keepAliveRun;
    std::int32_t m_keepAliveError = 0;
    // Not owned: the front end's desktop notices, which outlive the main window (none: no notices).
    IDesktopNotices* m_notices = nullptr;
    bool m_settingsOpen = false;
    bool m_modal = false;
    CStatusLights m_statusLights;
    CDialUp m_dialer{m_database, m_statusLights};
    // Not owned: m_dialer, or a test's backend that outlives this.
    const IDialUpBackend* m_dialUp = &m_dialer;
};
