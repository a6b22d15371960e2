// CKeepAliveGroup: the keep-alive duty of the main window. On timer 3 it sends one echo request
// to the ping host (CKeepAlivePing) or asks the time server once (CKeepAliveTime), both quiet, and
// keeps the result in the main window's keep-alive error code and light. An attempt that fails
// after the last one had worked raises a desktop notice (once, until an attempt works again).
// The record and the engines keep the main window (IDutyHost) they serve, which owns the group and
// outlives it; the engines keep the group's record, a member made before them.
#pragma once

#include "keepalive/keep_alive_options.h"
#include "icmp/icmp_socket.h"
#include "platform/clock.h"
#include "shell/function_host.h"
#include "timesync/time_sync.h"

// What the attempts have shown so far; the group owns it and both engines end their attempts
// through it.
class CKeepAliveRecord {
public:
    explicit CKeepAliveRecord(IDutyHost& host) : m_host(host) {}
    // The error code goes to the main window, which then updates the light; errorText is the
    // failure's message ("": none, the code is a socket error's).
    void EndAttempt(int errorCode, const std::string& errorText = "");

private:
    IDutyHost& m_host;
    bool m_worked = false;  // the last attempt worked
};

class CKeepAlivePing : public CICMPSocket {
public:
    CKeepAlivePing(IDutyHost& host, CKeepAliveRecord& record)
        : CICMPSocket(host.Loop()), m_record(record) {}
    void OnFinished() override;

private:
    CKeepAliveRecord& m_record;
};

class CKeepAliveTime : public CTimeSync {
public:
    CKeepAliveTime(IDutyHost& host, CKeepAliveRecord& record, platform::IClock& clock)
        : CTimeSync(host.Loop(), clock), m_record(record) {}
    void OnFinished() override;

private:
    CKeepAliveRecord& m_record;
};

class CKeepAliveGroup : public CFunctionGroup {
public:
    static constexpr platform::UINT kKeepAliveTimer = 3;

    explicit CKeepAliveGroup(IDutyHost& host, platform::IClock& clock = platform::SystemClock());

    // Starts timer 3 when the duty is on; the first attempt comes one interval later.
    void OnInitDialog() override;
    // One attempt, unless the duty is off or something holds it back.
    void KeepAlive();
    bool Running() const { return m_ping.IsRunning() || m_time.IsRunning(); }

    // The running settings, which the KeepAlive options page writes into.
    CKeepAliveOptions& Options() { return m_options; }
    // The Settings sheet opens: the error code is cleared.
    void OnSettingsOpened();
    // It closes: timer 3 starts again with the interval set, or stops and a ping is cancelled.
    void OnSettingsClosed();

private:
    bool HandleMessage(platform::UINT message, platform::WPARAM wParam);
    bool HeldBack() const;
    void StartTimer();
    void Ping();
    void Time();

    IDutyHost& m_host;
    CKeepAliveOptions m_options;
    CKeepAliveRecord m_record;
    CKeepAlivePing m_ping;
    CKeepAliveTime m_time;
};
