/*
 * Runs the main window without drawing it: tab choices, command lines and messages become calls on
 * the view, the pages and the function entries that the groups register. Go launches the entry of
 * the selected tab, and a run reports its start and end through BeginFunction and FinishFunction
 * or EndFunction, which switch the busy state, the light and the pages. m_selected follows the tab
 * while m_current names the function launched, so the two can differ. OnInitDialog expects the
 * groups to be added already, because it enables their pages and passes the call on to them.
 */
#include "shell/tarnwick_dlg.h"

#include "addresses/address_family.h"
#include "foundation/command_line.h"
#include "foundation/program_trace.h"
#include "platform/event_loop.h"
#include "platform/local_time.h"
#include "platform/program_folder.h"

using namespace platform;

namespace {

struct CFunctionNames {
    std::string_view client;
    std::string_view tab;
};

// A row's position is its function index, so the rows must keep the order of kPing, kTraceRoute
// and the others.
constexpr CFunctionNames kFunctions[CTarnwickDlg::kFunctionCount] = {
    {"Ping", "Ping"},   {"TraceRoute", "TraceRoute"}, {"Finger", "Finger"},
    {"WhoIs", "WhoIs"}, {"NSLookUp", "NSLookUp"},     {"Quote Of The Day", "QoD"},
    {"Time", "Time"},   {"NetScanner", "NetScanner"}, {"DBScanner", "DBScanner"},
};

constexpr UINT kClockTimer = 5;
constexpr UINT kClockIntervalMs = 200;

// Guards the table look-ups: with nine functions 0 to 8 pass, while kNoFunction and a remembered
// index out of range fail.
bool IsFunction(int index) {
    return index >= 0 && index < CTarnwickDlg::kFunctionCount;
}

}  // namespace

std::string_view CTarnwickDlg::ClientName(int index) {
    return IsFunction(index) ? kFunctions[index].client : std::string_view();
}

std::string_view CTarnwickDlg::TabText(int index) {
    return IsFunction(index) ? kFunctions[index].tab : std::string_view();
}

std::string CTarnwickDlg::ClockText(std::time_t when) {
    return FormatLocalTime("%-H:%M:%S", when);
}

bool CTarnwickDlg::HasList(int index) {
    return index == kPing || index == kTraceRoute || index == kNetScanner || index == kDBScanner;
}

int CTarnwickDlg::FunctionIndex(std::string_view clientName) {
    for (int index = 0; index < kFunctionCount; ++index) {
        if (kFunctions[index].client == clientName) return index;
    }
    return kNoFunction;
}

CTarnwickDlg::CTarnwickDlg(CEventLoop& loop, IMainView& view, CSettings& settings)
    : CWindow(loop, "Tarnwick"),
      m_view(view),
      m_settings(settings),
      m_database(PosixDBFileSystem(), platform::ProgramFolder()) {
    WriteTrace("CTarnwickDlg::CTarnwickDlg()");
    // The dialer and the Settings sheet share this one flag.
    m_dialer.SetModalHandler([this](bool modal) { m_modal = modal; });
}

CTarnwickDlg::~CTarnwickDlg() {
    // Members are destroyed in reverse order of declaration, so without this the lights and the
    // dialer, declared after m_groups, would be gone before the groups.
    m_groups.clear();
}

void CTarnwickDlg::OnInitDialog() {
    WriteTrace("CTarnwickDlg::OnInitDialog()");
    m_program = Load(m_settings);
    m_files.traceFiles = m_program.traceFiles;
    m_files.logFiles = m_program.generateLogFiles;
    m_hostInput.smartAddressSplitting = m_program.smartAddressSplitting;
    m_hostInput.deObfuscateAddresses = m_program.deObfuscateAddresses;
    m_dialer.Start(m_program.disableRasFeatures);
    ShowStatus("Ready");
    // -1 means "always start on Ping".
    const int remembered = m_program.rememberLastFunction;
    m_selected = IsFunction(remembered) ? remembered : kPing;
    for (int index = 0; index < kFunctionCount; ++index) {
        if (Page(index)) Page(index)->Enable(index == m_selected);
    }
    OnTabChanged(m_selected);
    for (const auto& group : m_groups) group->OnInitDialog();
    // Why the Dial menus are missing; Local Info, when it runs, says it again at its end.
    if (!m_dialer.Notice().empty()) ShowStatus(m_dialer.Notice());
}

// The keep-alive and mail errors are forgotten: their lights go dark until the next attempt.
void CTarnwickDlg::OpenSettings() {
    m_settingsOpen = true;
    for (const CStatusLights::ELight light : {CStatusLights::kKeepAlive, CStatusLights::kMail}) {
        // Only a light that shows its error is updated. An update with active false would also
        // darken the light of an attempt still under way.
        if (m_statusLights.State(light) == CStatusLights::kError) {
            m_statusLights.UpdateStatusLights(false, light);
        }
    }
    m_modal = true;
}

void CTarnwickDlg::CloseSettings() {
    m_modal = false;
    m_settingsOpen = false;
}

void CTarnwickDlg::ApplyStartupKeys(const CStartupKeys& keys) {
    m_startupKeys = keys;
    if (!keys.dontOpenDatabase) m_database.OpenDatabase();
    if (keys.minimizeToTray) m_view.StartMinimized();
}

bool CTarnwickDlg::NeedsIcmp(int index) const {
    return IsFunction(index) && m_functions[index].needsIcmp;
}

bool CTarnwickDlg::HasLauncher(int index) const {
    return IsFunction(index) && static_cast<bool>(m_functions[index].launch);
}

void CTarnwickDlg::Go() {
    // The tab can be selected without an ICMP socket, so the check has to be made here as well.
    if (NeedsIcmp(m_selected) && !m_rawIcmpAvailable) return;
    if (HasLauncher(m_selected)) m_functions[m_selected].launch();
}

void CTarnwickDlg::Stop() {
    // Takes the function last launched, not the selected tab, because SelectFunction allows
    // another tab to be chosen during a run.
    if (IsFunction(m_current) && m_functions[m_current].stop) m_functions[m_current].stop();
}

// SetCurrentFunction must have been called before: the run mark and the new answer in the text
// pane go to m_current.
void CTarnwickDlg::BeginFunction() {
    m_busy = true;
    if (IsFunction(m_current)) {
        m_ran[m_current] = true;
        if (ITextPane* pane = m_outputs[m_current].pane) pane->BeginAnswer();
    }
    m_statusLights.UpdateStatusLights(true, CStatusLights::kFunction);
    m_view.ShowBusy(true);
    EnablePages(false);
    m_view.ShowOutput(m_selected);
    if (!m_expanded) {
        m_expanded = true;
        m_view.ShowExpanded(true);
    }
}

void CTarnwickDlg::EndFunction() {
    m_busy = false;
    m_statusLights.UpdateStatusLights(false, CStatusLights::kFunction);
    m_view.ShowBusy(false);
    EnablePages(true);
    ShowStatus("Ready");
}

void CTarnwickDlg::FinishFunction(int index) {
    EndFunction();
    if (IsFunction(index) && Page(index)) Page(index)->OnAfterRun();
    // The close is posted, not called, so the finishing run can return before WindowProc handles
    // WM_CLOSE.
    if (m_quitAfterRun) Loop().PostMessage(Handle(), WM_CLOSE, 0, 0);
}

void CTarnwickDlg::ShowStartupBox(std::string text, EMessageIcon icon) {
    if (m_windowShown) {
        ShowMessageBox(text, icon);
    } else {
        m_startupBoxes.emplace_back(std::move(text), icon);
    }
}

void CTarnwickDlg::OnWindowShown() {
    // Set before the waiting boxes are shown, so that a box requested meanwhile is shown at once
    // and not queued again.
    m_windowShown = true;
    // The list is emptied before the first box appears, so a further call shows none of them
    // twice.
    const auto boxes = std::move(m_startupBoxes);
    m_startupBoxes.clear();
    for (const auto& [text, icon] : boxes) ShowMessageBox(text, icon);
}

void CTarnwickDlg::EnablePages(bool enabled) {
    for (int index = 0; index < kFunctionCount; ++index) {
        // The end of a run enables the pages again, except those that need an ICMP socket when
        // there is none.
        const bool pageEnabled = enabled && (m_rawIcmpAvailable || !NeedsIcmp(index));
        if (Page(index)) Page(index)->Enable(pageEnabled);
    }
}

void CTarnwickDlg::ShowStatus(std::string_view text) {
    if (m_statusLine) m_statusLine->SetText(text);
}

void CTarnwickDlg::SelectFunction(int index) {
    if (!IsFunction(index)) return;
    // Comes before the test for the same tab: choosing the tab already selected still brings the
    // window back from the tray.
    if (m_view.IsHiddenInTray()) m_view.RestoreFromTray();
    if (index == m_selected) return;
    if (Page(m_selected)) Page(m_selected)->Enable(false);
    OnTabChanged(index);
}

void CTarnwickDlg::Collapse() {
    if (!m_expanded) return;
    m_expanded = false;
    Stop();
    m_view.ShowExpanded(false);
}

// The index must be a valid function, since m_functions is read without a check; OnInitDialog and
// SelectFunction make sure of it. m_selected is set first because ShowClock works on it.
void CTarnwickDlg::OnTabChanged(int index) {
    m_selected = index;
    m_view.SelectTab(index);
    if (Page(index)) Page(index)->Enable(true);
    m_view.SetTitle(std::string(TabText(index)) + TitleSuffix());
    if (Page(index)) Page(index)->OnAfterRun();
    if (m_functions[index].showsClock) {
        // Shown at once, because the first timer tick comes only after 200 ms. At that interval
        // the clock is normally no more than a fifth of a second behind.
        ShowClock();
        Loop().SetTimer(Handle(), kClockTimer, kClockIntervalMs);
    } else {
        Loop().KillTimer(Handle(), kClockTimer);
    }
    m_view.ShowOutput(index);
}

void CTarnwickDlg::LocalInfo() {
    // The run is empty until a group sets it; then the command does nothing and LocalInfoRunning
    // is false. The keep-alive calls below work the same way.
    if (m_localInfoRun.launch) m_localInfoRun.launch();
}

bool CTarnwickDlg::LocalInfoRunning() const {
    return m_localInfoRun.running && m_localInfoRun.running();
}

void CTarnwickDlg::KeepAlive() {
    if (m_keepAliveRun.tick) m_keepAliveRun.tick();
}

bool CTarnwickDlg::KeepAliveRunning() const {
    return m_keepAliveRun.running && m_keepAliveRun.running();
}

void CTarnwickDlg::ShowClock() {
    if (Page(m_selected)) Page(m_selected)->SetClockText(ClockText(std::time(nullptr)));
}

void CTarnwickDlg::SetLocalInfo(std::string hostName, std::string addresses) {
    m_localHostName = std::move(hostName);
    m_localAddresses = std::move(addresses);
    m_view.SetTitle(std::string(TabText(m_selected)) + TitleSuffix());
    // The start-up's look-up texts went over the dial-up notice: it is the text left.
    if (!m_dialer.Notice().empty() && !m_busy) ShowStatus(m_dialer.Notice());
}

void CTarnwickDlg::SetLocalInfoFailure(std::string hostName, std::string failure) {
    // The text is shown before it is moved on. SetLocalInfo then puts it where the addresses would
    // be, so the title names the failure, and a dial-up notice may still replace the status text.
    ShowStatus(failure);
    SetLocalInfo(std::move(hostName), std::move(failure));
}

std::string CTarnwickDlg::TitleSuffix() const {
    if (m_localHostName.empty() && m_localAddresses.empty()) return {};
    // With host name "pc" and addresses "a, b" the Ping tab's title reads "Ping (pc - a, b)".
    return " (" + m_localHostName + " - " + m_localAddresses + ")";
}

bool CTarnwickDlg::ProcessCommandLine(const std::string& parameters) {
    WriteTrace("CTarnwickDlg::ProcessCommandLine()");
    // "?IPv4" or "?IPv6" forces the family of the look-ups from now on, without saving it.
    if (const auto family = AddressFamilyKey(parameters)) {
        Loop().Resolver().SetAddressFamily(*family);
    }
    std::string client;
    FilterCommandLine(parameters, "Client", client);
    // A name that is no function gives kNoFunction; the tab then stays, and only the remaining
    // keys are applied.
    int index = FunctionIndex(client);
    if (IsFunction(index)) {
        CFunctionPage* page = m_functions[index].readsCommandLine ? Page(index) : nullptr;
        if (page) page->OnStore();
        // SelectFunction would restore a window hidden in the tray, so it is skipped then, while
        // the page still reads the string.
        if (!m_view.IsHiddenInTray()) SelectFunction(index);
        if (page) {
            page->ReadCommandLine(parameters);
            page->OnShow();
        }
    }
    std::int32_t activate = 0;
    FilterCommandLine(parameters, "Activate", activate);
    // Read before Go, because a run that ends within its launch already looks at this flag in
    // FinishFunction.
    FilterCommandLine(parameters, "Quit", m_quitAfterRun);
    if (activate != 0) Go();
    return activate != 0;
}

void CTarnwickDlg::OnCancel() {
    WriteTrace("CTarnwickDlg::OnCancel()");
    // The run is stopped while the database is still open, and the window is destroyed last.
    Stop();
    Loop().KillTimer(Handle(), kClockTimer);
    m_database.CloseDatabase();
    m_view.DestroyWindow();
}

void CTarnwickDlg::OnClose() {
    WriteTrace("CTarnwickDlg::OnClose()");
    // Cleared before OnCancel stops the run; otherwise a FinishFunction that follows would post
    // another WM_CLOSE.
    m_quitAfterRun = 0;
    OnCancel();
}

LRESULT CTarnwickDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Handlers are asked in the order they were added, and the first that returns true ends the
    // handling, so the window's own cases below do not see that message.
    for (const MessageHandler& handler : m_handlers) {
        if (handler(message, wParam, lParam)) return 0;
    }
    if (message == WM_CLOSE) OnClose();
    // Only the keep-alive duty posts this message; its light shows the keep-alive error code.
    if (message == kStatusLightsMessage && (lParam & CStatusLights::kKeepAlive)) {
        // A wParam other than 0 shows activity whatever the error code is; with 0 the code decides
        // between dark and the error colour.
        m_statusLights.UpdateStatusLights(wParam != 0, CStatusLights::kKeepAlive,
                                          m_keepAliveError != 0);
    }
    if (message == WM_TIMER && wParam == kClockTimer) ShowClock();
    return 0;
}
