/*
 * Runs one quiet keep-alive attempt at a time, started by the timer or through the function the
 * constructor hands to the main window. Both ways lead to KeepAlive(), which first asks HeldBack()
 * and then starts either the ping or the time engine. The engine reports back later through its
 * OnFinished(), and both engines pass their result to the one shared record. The record therefore
 * compares an attempt with the one before it even when the protocol has changed in between.
 */
#include "keepalive/keep_alive_group.h"

#include "foundation/failure_codes.h"
#include "foundation/message_box.h"
#include "foundation/program_trace.h"
#include "foundation/socket_error_text.h"
#include "platform/socket_errors.h"
#include "shell/desktop_notices.h"
#include "shell/status_lights.h"

using namespace platform;

void CKeepAliveRecord::EndAttempt(int errorCode, const std::string& errorText) {
    m_host.SetKeepAliveError(errorCode);
    // The error code is set before this message is posted, so whoever handles it finds the new
    // result.
    m_host.Loop().PostMessage(m_host.Window().Handle(), IDutyHost::kStatusLightsMessage, 0,
                              CStatusLights::kKeepAlive);
    if (errorCode != failure_code::kNoFailure && m_worked && m_host.DesktopNotices()) {
        m_host.DesktopNotices()->ShowNotice(
            IDesktopNotices::kKeepAliveFailed, "KeepAlive",
            errorText.empty() ? FormatSocketError("KeepAlive", errorCode) : errorText);
    }
    // Updated only after the test above, which needs the result of the previous attempt. With the
    // codes 0, 10060, 10060 the first failure raises a notice and the second finds m_worked
    // already false.
    m_worked = errorCode == failure_code::kNoFailure;
}

void CKeepAlivePing::OnFinished() {
    WriteTrace("CTarnwickDlg::CKeepAlivePing::OnFinished()");
    // An echo request left without answer is no failure of the engine, but the link may be down.
    const bool unanswered = GetLastErrorCode() == failure_code::kNoFailure && Answers() == 0;
    // Without this an unanswered ping would end with kNoFailure and count as an attempt that
    // worked. An engine error of its own is passed on unchanged.
    m_record.EndAttempt(unanswered ? WSAETIMEDOUT : GetLastErrorCode(), GetLastErrorText());
}

void CKeepAliveTime::OnFinished() {
    WriteTrace("CTarnwickDlg::CKeepAliveTime::OnFinished()");
    m_record.EndAttempt(GetLastErrorCode(), GetLastErrorText());
}

CKeepAliveGroup::CKeepAliveGroup(IDutyHost& host, IClock& clock)
    : m_host(host), m_record(host), m_ping(host, m_record), m_time(host, m_record, clock) {
    m_options.Read(host.Settings());
    host.SetKeepAliveRun({[this] { KeepAlive(); }, [this] { return Running(); }});
    // The handler claims only WM_TIMER with this group's timer number and returns false for
    // everything else.
    host.AddMessageHandler(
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
    const UINT interval = MinutesToTimerInterval(m_options.timeout);
    // An interval of 0 is refused here, before SetTimer is asked, and gives the same message as a
    // SetTimer that fails.
    if (interval == 0 ||
        m_host.Loop().SetTimer(m_host.Window().Handle(), kKeepAliveTimer, interval) == 0) {
        ShowMessageBox("Cannot start a timer for KeepAlive", EMessageIcon::None);
    }
}

void CKeepAliveGroup::OnSettingsOpened() {
    m_host.SetKeepAliveError(failure_code::kNoFailure);
    m_host.StatusLights().ClearErrors(CStatusLights::kKeepAlive);
}

void CKeepAliveGroup::OnSettingsClosed() {
    // The old timer is stopped whatever the settings now say. If the new interval cannot start a
    // timer, no earlier one goes on ticking with the old interval.
    m_host.Loop().KillTimer(m_host.Window().Handle(), kKeepAliveTimer);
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
        // Only a ping attempt looks at the other ICMP functions; a time request goes ahead beside
        // them. A function may have no running callback, so that is tested before the call.
        for (int index : {IFunctionHost::kPing, IFunctionHost::kTraceRoute}) {
            const auto& running = m_host.Function(index).running;
            if (running && running()) return true;
        }
    }
    if (Running()) return true;
    if (!m_options.onlyWhenRasActive) return false;
    return m_host.DialUp().IsDialling() || !m_host.DialUp().IsRequiredConnectionActive("");
}

void CKeepAliveGroup::KeepAlive() {
    WriteTrace("CTarnwickDlg::KeepAlive()");
    if (HeldBack()) return;
    // The last result is cleared only once nothing holds the attempt back, so a tick that is held
    // back leaves the error code and the light alone.
    m_host.SetKeepAliveError(failure_code::kNoFailure);
    m_host.StatusLights().UpdateStatusLights(true, CStatusLights::kKeepAlive);
    if (m_options.protocol == CKeepAliveOptions::kPing) {
        Ping();
    } else {
        Time();
    }
}

void CKeepAliveGroup::Ping() {
    m_ping.SetMode(CICMPSocket::kPingMode);
    m_ping.SetHost(CPingHost::FromText(m_options.pingHost));
    m_ping.SetTimeout(5);
    // One packet makes one attempt, so a single lost reply already counts as a failure.
    m_ping.SetPacketCount(1);
    m_ping.SetPacketSize(64);
    m_ping.SetDontFragment(false);
    m_ping.SetResolveAddresses(true);
    m_ping.SetQuiet(true);
    m_ping.StartRun(m_host.FileSwitches(), "KeepAlive", "KeepAlive");
}

void CKeepAliveGroup::Time() {
    m_time.SetTimeServer(m_options.timeHost);
    m_time.SetTimeProtocol(CTimeSync::kSntp);
    m_time.SetSynchronize(true);
    m_time.SetQuiet(true);
    m_time.StartRun(m_host.FileSwitches(), "KeepAlive", "KeepAlive");
}
