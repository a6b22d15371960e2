// CTarnwickDlg: the logic of the main window without its widgets. It keeps the
// table of the nine functions, the selected tab and the function last
// launched, the busy and idle states, the Stop dispatch, the command line and
// the quit-after-run flag.
//
// The functions come in groups (Ping and TraceRoute; NSLookUp; ...). A group
// owns its pages and its engines, the nested completion classes below, and
// gives the window for each of its functions the page, the launcher (Go on its
// tab), the stop (the Cancel of its engines), the report text and the last
// error code.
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
#include "connection/dial_up_backend.h"
#include "connection/keep_alive_options.h"
#include "connection/status_lights.h"
#include "foundation/outputs.h"
#include "platform/window.h"
#include "shell/function_page.h"
#include "shell/main_view.h"
#include "shell/settings.h"
#include "shell/startup_keys.h"

class CMailGroup;

// A group of functions, owned by the main window for its whole life.
class CFunctionGroup {
public:
    virtual ~CFunctionGroup() = default;
    // Start-up, once the pages exist and the remembered tab is shown.
    virtual void OnInitDialog() {}
    // The Settings command: before the sheet opens, and after it closed with the new values.
    virtual void OnSettingsOpened() {}
    virtual void OnSettingsClosed() {}
};

class CTarnwickDlg : public platform::CWindow {
public:
    // The completions of the engines, one per use of an engine class.
    class CPing;
    class CTraceRoute;
    class CFinger;
    class CWhoIs;
    class CLocalInfo;
    class CMyNSLookUp;
    class CQuoteOfDay;
    class CTimeSynchronizer;
    class CNetScannerPing;
    class CNetScannerPort;
    class CNetScannerResolve;
    class CKeepAlivePing;
    class CKeepAliveTime;

    // What a function brings along.
    struct CFunction {
        CFunctionPage* page = nullptr;
        std::function<void()> launch{};
        std::function<void()> stop{};
        std::function<std::string()> report{};
        std::function<int()> lastError{};
        // A double-click on a row of the function's list (the row, -1 for none).
        std::function<void(int row)> doubleClick{};
        // Whether the function's engine runs (the keep-alive duty asks it of Ping and TraceRoute).
        std::function<bool()> running{};
    };
    // Where a function's results go; given by the front end.
    struct COutputs {
        IListOutput* list = nullptr;
        ITextPane* pane = nullptr;
        ITextLine* statistics = nullptr;
    };

    enum EFunction {
        kPing = 0,
        kTraceRoute,
        kFinger,
        kWhoIs,
        kNSLookUp,
        kQuoteOfDay,
        kTime,
        kNetScanner,
        kDBScanner,
        kFunctionCount
    };
    static constexpr int kNoFunction = -1;
    // Application message 9: UpdateStatusLights(first parameter, second parameter).
    static constexpr platform::UINT kStatusLightsMessage = platform::WM_APP + 9;

    // The name of a function in parameter strings ("Quote Of The Day") and its
    // tab text ("QoD"); FunctionIndex is -1 for a name that is no function.
    static std::string_view ClientName(int index);
    static std::string_view TabText(int index);
    static int FunctionIndex(std::string_view clientName);
    // The Time page's clock text for a moment: local time, hours without a leading zero.
    static std::string ClockText(std::time_t when);

    CTarnwickDlg(platform::CEventLoop& loop, IMainView& view, CSettings& settings);
    // The groups go first: they use the window's database, lights and dial-up service.
    ~CTarnwickDlg() override;

    // Start-up: reads the window and option switches, shows the remembered tab.
    void OnInitDialog();
    // The start-up keys of the command line: opens the application database
    // unless told not to, starts minimized when asked. The front end then
    // applies the whole command line with ProcessCommandLine.
    void ApplyStartupKeys(const CStartupKeys& keys);
    const CStartupKeys& StartupKeys() const { return m_startupKeys; }
    CTarnwickDB& Database() { return m_database; }

    void AddGroup(std::unique_ptr<CFunctionGroup> group) { m_groups.push_back(std::move(group)); }
    // A handler for messages of the main window that its groups own (the mail
    // checker's timers and notifications); true when it took the message.
    using MessageHandler = std::function<bool(platform::UINT message, platform::WPARAM wParam,
                                              platform::LPARAM lParam)>;
    void AddMessageHandler(MessageHandler handler) { m_handlers.push_back(std::move(handler)); }
    void SetFunction(int index, CFunction function) { m_functions.at(index) = std::move(function); }
    const CFunction& Function(int index) const { return m_functions.at(index); }
    bool HasLauncher(int index) const;
    void SetOutputs(int index, COutputs outputs) { m_outputs.at(index) = outputs; }
    const COutputs& Outputs(int index) const { return m_outputs.at(index); }
    CFunctionPage* Page(int index) const { return m_functions.at(index).page; }

    void Go();
    void Stop();
    void BeginFunction();
    void EndFunction();
    // The end of an interactive run: idle state, the page's after-run request,
    // then the close request when the run was to end the program.
    void FinishFunction(int index);

    void SelectFunction(int index);
    // Clear's part of the main window: when expanded, Stop and hide the output area until the
    // next run.
    void Collapse();
    void ProcessCommandLine(const std::string& parameters);
    static bool FilterCommandLine(std::string_view parameters, std::string_view key,
                                  std::string& result);
    static bool FilterCommandLine(std::string_view parameters, std::string_view key,
                                  std::int32_t& result);

    void OnOK() { OnCancel(); }
    void OnCancel();
    void OnClose();

    int SelectedFunction() const { return m_selected; }
    int CurrentFunction() const { return m_current; }
    void SetCurrentFunction(int index) { m_current = index; }
    bool IsBusy() const { return m_busy; }
    bool IsExpanded() const { return m_expanded; }
    bool QuitAfterRun() const { return m_quitAfterRun != 0; }
    void SetQuitAfterRun(bool quit) { m_quitAfterRun = quit ? 1 : 0; }

    ITextLine* StatusLine() const { return m_statusLine; }
    void SetStatusLine(ITextLine* statusLine) { m_statusLine = statusLine; }
    CSettings& Settings() const { return m_settings; }
    bool TraceFiles() const { return m_traceFiles; }
    bool LogFiles() const { return m_logFiles; }
    void SetTraceFiles(bool on) { m_traceFiles = on; }
    void SetLogFiles(bool on) { m_logFiles = on; }
    // Without an ICMP socket Ping and TraceRoute cannot run: Go does nothing on
    // their tabs and their pages stay disabled after every run.
    bool RawIcmpAvailable() const { return m_rawIcmpAvailable; }
    void SetRawIcmpAvailable(bool available) { m_rawIcmpAvailable = available; }
    bool SmartAddressSplitting() const { return m_smartAddressSplitting; }
    bool DeObfuscateAddresses() const { return m_deObfuscateAddresses; }
    void SetAddressSwitches(bool smartSplitting, bool deObfuscate) {
        m_smartAddressSplitting = smartSplitting;
        m_deObfuscateAddresses = deObfuscate;
    }

    // The Settings command around the sheet: opening holds the mail check back (a pass in
    // progress ends), clears the keep-alive error and sets the modal flag; closing restarts or
    // stops timers 3 and 1 with the new values and clears both flags. The front end shows the
    // animation, the lights and the tray icon anew after closing.
    void OpenSettings();
    void CloseSettings();
    bool SettingsOpen() const { return m_settingsOpen; }
    // While set, the tray icon does not restore the window.
    bool Modal() const { return m_modal; }

    // Local Info, given by the group that owns its engine; the front end starts it at the end
    // of start-up. It runs beside the functions and does not use the busy state.
    struct CLocalInfoRun {
        std::function<void()> launch{};
        std::function<bool()> running{};
    };
    void SetLocalInfoRun(CLocalInfoRun run) { m_localInfoRun = std::move(run); }
    void LocalInfo();
    bool LocalInfoRunning() const;

    // The keep-alive duty, given by the group that owns its engines: KeepAlive() is one tick of
    // timer 3, running tells whether an attempt is under way.
    struct CKeepAliveRun {
        std::function<void()> tick{};
        std::function<bool()> running{};
        // The running values, which the KeepAlive page writes into.
        CKeepAliveOptions* options = nullptr;
    };
    void SetKeepAliveRun(CKeepAliveRun run) { m_keepAliveRun = std::move(run); }
    void KeepAlive();
    bool KeepAliveRunning() const;
    CKeepAliveOptions* KeepAliveOptions() const { return m_keepAliveRun.options; }
    // The last error code of the engine that ended the last keep-alive attempt (0 = success).
    std::int32_t KeepAliveError() const { return m_keepAliveError; }
    void SetKeepAliveError(std::int32_t code) { m_keepAliveError = code; }

    // The status lights and the tray tip as the front end shows them.
    CStatusLights& StatusLights() { return m_statusLights; }
    std::string TrayTip() const { return m_statusLights.TrayTip(m_busy); }
    // The platform's dial-up service; the one of a system without it unless another is given.
    const IDialUpBackend& DialUp() const { return *m_dialUp; }
    void SetDialUp(const IDialUpBackend& backend) { m_dialUp = &backend; }

    // The mail checker and the mail commands, given by the group that owns them (none: no mail).
    CMailGroup* Mail() const { return m_mail; }
    void SetMail(CMailGroup* mail) { m_mail = mail; }

    // The local host's name and addresses, shown in the title once known.
    void SetLocalInfo(std::string hostName, std::string addresses);
    std::string TitleSuffix() const;

private:
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam,
                                 platform::LPARAM lParam) override;
    void ShowStatus(std::string_view text);
    void EnablePages(bool enabled);
    void OnTabChanged(int index);
    // Timer 5 runs while the Time tab is shown and keeps its clock current.
    void ShowClock();

    IMainView& m_view;
    CSettings& m_settings;
    CTarnwickDB m_database;
    CStartupKeys m_startupKeys;
    ITextLine* m_statusLine = nullptr;
    std::array<CFunction, kFunctionCount> m_functions;
    std::array<COutputs, kFunctionCount> m_outputs;
    std::vector<std::unique_ptr<CFunctionGroup>> m_groups;
    std::vector<MessageHandler> m_handlers;

    int m_selected = kPing;
    int m_current = kNoFunction;
    bool m_busy = false;
    bool m_expanded = false;
    std::int32_t m_quitAfterRun = 0;
    bool m_traceFiles = false;
    bool m_logFiles = true;
    bool m_rawIcmpAvailable = true;
    bool m_smartAddressSplitting = true;
    bool m_deObfuscateAddresses = true;
    std::string m_localHostName;
    std::string m_localAddresses;
    CLocalInfoRun m_localInfoRun;
    CKeepAliveRun m_keepAliveRun;
    bool m_settingsOpen = false;
    bool m_modal = false;
    std::int32_t m_keepAliveError = 0;
    CStatusLights m_statusLights;
    CNoDialUpService m_noDialUp;
    const IDialUpBackend* m_dialUp = &m_noDialUp;
    CMailGroup* m_mail = nullptr;
};
