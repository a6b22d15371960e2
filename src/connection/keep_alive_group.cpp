/*
 * Runs one quiet keep-alive attempt at a time, by echo request or time query. A timer tick or a
 * call from the main window enters KeepAlive, which asks HeldBack, clears the old error, updates
 * the light and starts one of the two engines. The engine later calls its OnFinished, where
 * EndAttempt stores the result and posts the message for the light. Opening the settings clears
 * the error, and closing them restarts or stops the timer.
 */
#include "connection/keep_alive_group.h"

#include "foundation/message_box.h"
#include "foundation/program_trace.h"
#include "platform/socket_errors.h"

using namespace platform;

namespace {

// The completions: the error code goes to the main window, which then updates the light.
void EndAttempt(CTarnwickDlg& dlg, int errorCode) {
    // Stored before the message is posted, so the code is already in place when the message is
    // handled.
    dlg.SetKeepAliveError(errorCode);
    dlg.Loop().PostMessage(dlg.Handle(), CTarnwickDlg::kStatusLightsMessage, 0,
                           CStatusLights::kKeepAlive);
}

}  // namespace

void CTarnwickDlg::CKeepAlivePing::OnFinished() {
    WriteTrace("CTarnwickDlg::CKeepAlivePing::OnFinished()");
    // An echo request left without answer is no failure of the engine, but the link may be down.
    const bool unanswered = GetLastErrorCode() == 0 && Answers() == 0;
    // An error of the engine itself is passed on unchanged; only a run without error and without
    // answers is reported as a timeout.
    EndAttempt(m_dlg, unanswered ? WSAETIMEDOUT : GetLastErrorCode());
}

void CTarnwickDlg::CKeepAliveTime::OnFinished() {
    WriteTrace("CTarnwickDlg::CKeepAliveTime::OnFinished()");
    EndAttempt(m_dlg, GetLastErrorCode());
}

CKeepAliveGroup::CKeepAliveGroup(CTarnwickDlg& dlg, IClock& clock)
    : m_dlg(dlg), m_ping(dlg), m_time(dlg, clock) {
    m_options.Read(dlg.Settings());
    // These functions capture this, as does the message handler below, so the group must still
    // exist whenever the window calls them.
    dlg.SetKeepAliveRun({[this] { KeepAlive(); }, [this] { return Running(); }});
    dlg.AddMessageHandler(
        [this](UINT message, WPARAM wParam, LPARAM) { return HandleMessage(message, wParam); });
}

void CKeepAliveGroup::OnInitDialog() {
    if (m_options.keepAlive) StartTimer();
}

bool CKeepAliveGroup::HandleMessage(UINT message, WPARAM wParam) {
    if (message != WM_TIMER || wParam != kKeepAliveTimer) return false;
    KeepAlive();
    return true;
}

void CKeepAliveGroup::StartTimer() {
    // Minutes to milliseconds: 5 gives 300000. A timeout of zero or less never reaches SetTimer,
    // because the test below stops first and shows the message.
    const UINT interval = static_cast<UINT>(m_options.timeout) * 60000;
    if (m_options.timeout <= 0 ||
        m_dlg.Loop().SetTimer(m_dlg.Handle(), kKeepAliveTimer, interval) == 0) {
        ShowMessageBox("Cannot start a timer for KeepAlive", EMessageIcon::None);
    }
}

void CKeepAliveGroup::OnSettingsOpened() {
    m_dlg.SetKeepAliveError(0);
    m_dlg.StatusLights().ClearErrors(CStatusLights::kKeepAlive);
}

void CKeepAliveGroup::OnSettingsClosed() {
    // The old timer goes first in either case, so a changed interval takes effect and a duty
    // switched off gets no further ticks.
    m_dlg.Loop().KillTimer(m_dlg.Handle(), kKeepAliveTimer);
    if (m_options.keepAlive) {
        StartTimer();
    } else if (m_ping.IsRunning()) {
        m_ping.Cancel();
    }
}

// A tick does nothing while the duty is off, while another ICMP function runs (for a ping),
// while the last attempt runs, or, when the duty waits for dial-up, while dialling or offline.
bool CKeepAliveGroup::HeldBack() const {
    if (!m_options.keepAlive) return true;
    if (m_options.protocol == CKeepAliveOptions::kPing) {
        for (int index : {CTarnwickDlg::kPing, CTarnwickDlg::kTraceRoute}) {
            const auto& running = m_dlg.Function(index).running;
            // The running function may be empty, so it is tested before it is called.
            if (running && running()) return true;
        }
    }
    // Covers both engines, so a ping does not start while a time query from before a change of
    // protocol is still running.
    if (Running()) return true;
    if (!m_options.onlyWhenRasActive) return false;
    return m_dlg.DialUp().IsDialling() || !m_dlg.DialUp().IsRequiredConnectionActive("");
}

void CKeepAliveGroup::KeepAlive() {
    WriteTrace("CTarnwickDlg::KeepAlive()");
    if (HeldBack()) return;
    m_dlg.SetKeepAliveError(0);
    m_dlg.StatusLights().UpdateStatusLights(true, CStatusLights::kKeepAlive);
    if (m_options.protocol == CKeepAliveOptions::kPing) {
        Ping();
    } else {
        Time();
    }
}

void CKeepAliveGroup::Ping() {
    m_ping.SetMode(CICMPSocket::kPingMode);
    m_ping.SetHost(m_options.pingHost, m_options.pingHost);
    m_ping.SetTimeout(5);
    // With a single request, no answer at all means that the attempt failed, which is what
    // CKeepAlivePing::OnFinished tests.
    m_ping.SetPacketCount(1);
    m_ping.SetPacketSize(64);
    m_ping.SetDontFragment(false);
    m_ping.SetResolveAddresses(true);
    m_ping.SetQuiet(true);
    m_ping.OpenTraceFile(m_dlg.TraceFiles(), "KeepAlive", "KeepAlive.trace");
    m_ping.OpenLogFile(m_dlg.LogFiles(), "KeepAlive", "KeepAlive.log");
    m_ping.Reset();
    m_ping.Go();
}

void CKeepAliveGroup::Time() {
    m_time.SetTimeServer(m_options.timeHost);
    m_time.SetTimeProtocol(CTimeSync::kSntp);
    m_time.SetSynchronize(true);
    m_time.SetQuiet(true);
    m_time.OpenTraceFile(m_dlg.TraceFiles(), "KeepAlive", "KeepAlive.trace");
    m_time.OpenLogFile(m_dlg.LogFiles(), "KeepAlive", "KeepAlive.log");
    // Reset and Go come last, after the server, the protocol and the output files are set.
    m_time.Reset();
    m_time.Go();
}
