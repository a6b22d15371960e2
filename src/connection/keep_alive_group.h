// CKeepAliveGroup: the keep-alive duty of the main window. On timer 3 it sends one echo request
// to the ping host (CTarnwickDlg::CKeepAlivePing) or asks the time server once
// (CTarnwickDlg::CKeepAliveTime), both quiet, and keeps the result in the main window's
// keep-alive error code and light.
#pragma once

#include "connection/keep_alive_options.h"
#include "icmp/icmp_socket.h"
#include "platform/clock.h"
#include "shell/tarnwick_dlg.h"
#include "timesync/time_sync.h"

class CTarnwickDlg::CKeepAlivePing : public CICMPSocket {
public:
    explicit CKeepAlivePing(CTarnwickDlg& dlg) : CICMPSocket(dlg.Loop()), m_dlg(dlg) {}
    void OnFinished() override;

private:
    CTarnwickDlg& m_dlg;
};

class CTarnwickDlg::CKeepAliveTime : public CTimeSync {
public:
    CKeepAliveTime(CTarnwickDlg& dlg, platform::IClock& clock)
        : CTimeSync(dlg.Loop(), clock), m_dlg(dlg) {}
    void OnFinished() override;

private:
    CTarnwickDlg& m_dlg;
};

class CKeepAliveGroup : public CFunctionGroup {
public:
    static constexpr platform::UINT kKeepAliveTimer = 3;

    explicit CKeepAliveGroup(CTarnwickDlg& dlg, platform::IClock& clock = platform::SystemClock());

    // Starts timer 3 when the duty is on; the first attempt comes one interval later.
    void OnInitDialog() override;
    // One attempt, unless the duty is off or something holds it back.
    void KeepAlive();
    bool Running() const { return m_ping.IsRunning() || m_time.IsRunning(); }

    // The running settings, which the KeepAlive options page writes into.
    CKeepAliveOptions& Options() { return m_options; }
    // The Settings sheet opens: the error code is cleared.
    void OnSettingsOpened() override;
    // It closes: timer 3 starts again with the interval set, or stops and a ping is cancelled.
    void OnSettingsClosed() override;

private:
    bool HandleMessage(platform::UINT message, platform::WPARAM wParam);
    bool HeldBack() const;
    void StartTimer();
    void Ping();
    void Time();

    CTarnwickDlg& m_dlg;
    CKeepAliveOptions m_options;
    CTarnwickDlg::CKeepAlivePing m_ping;
    CTarnwickDlg::CKeepAliveTime m_time;
};
