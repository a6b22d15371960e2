// CEngineFrame: what every network engine shares. The hidden window that gets
// the socket notifications, look-up completions and timer ticks of a run; the
// outputs; the function's trace and log files; failure reporting; and the
// completion OnFinished, which Cancel calls exactly once per run.
//
// Handlers are reached only while a run is in progress and only for the
// current socket or the pending look-up: everything else is dropped here, so
// an engine never sees a message that belongs to an earlier run.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "foundation/failure_codes.h"
#include "foundation/file_switches.h"
#include "foundation/outputs.h"
#include "platform/exclusive_file.h"
#include "platform/resolver.h"
#include "platform/socket_layer.h"
#include "platform/window.h"

// Messages of the engine windows.
constexpr platform::UINT WM_ENGINE_SELECT = 0x8001;
constexpr platform::UINT WM_ENGINE_HOSTBYNAME = 0x8002;
constexpr platform::UINT WM_ENGINE_HOSTBYADDR = 0x8003;
constexpr platform::UINT WM_ENGINE_SERVBYPORT = 0x8004;

class CEngineFrame : public platform::CWindow {
public:
    CEngineFrame(platform::CEventLoop& loop, std::string windowName);
    ~CEngineFrame() override;

    void SetStatusWindow(ITextLine* status) { m_status = status; }
    // Opens the function's file in the program folder and writes its header; a
    // file that cannot be created is given up silently for this run.
    void OpenTraceFile(bool enabled, std::string_view title, std::string_view fileName);
    // An engine may add its parameters to the log after the header.
    virtual void OpenLogFile(bool enabled, std::string_view title, std::string_view fileName);
    // The start of a run, the one way the launchers start an engine: the trace file
    // NAME.trace and the log file NAME.log, each when its switch is on and with the title in
    // its header, then Reset and Go.
    void StartRun(const CFileSwitches& files, std::string_view title, std::string_view name);
    // The same for a run that goes on from another engine's run of the same function (WhoIs
    // after RDAP): the files keep what that run wrote, and this run's header follows it.
    void ContinueRun(const CFileSwitches& files, std::string_view title, std::string_view name);
    // Forgets what the last run left (its rows, figures and texts); then starts a run.
    virtual void Reset() = 0;
    virtual void Go() = 0;
    // The code of the failure site that ended the last run (failure_codes.h), kNoFailure none.
    int GetLastErrorCode() const { return m_lastError; }
    // The text of the run's last failure ("" when it reported none), shown or only logged.
    const std::string& GetLastErrorText() const { return m_lastErrorText; }
    bool IsRunning() const { return m_running; }

    // Ends the run in progress (the Stop command calls it too).
    virtual void Cancel() { EndRun(); }
    // The completion of a run; Cancel calls it once per run.
    virtual void OnFinished() = 0;

protected:
    // Starts a run: false (nothing done) while one is in progress.
    bool BeginRun();
    // Ends the run: releases the socket, the timers and the pending look-up,
    // closes the files (the log after CloseLog), then calls OnFinished when a
    // run was in progress.
    void EndRun();

    void ShowStatus(std::string_view text);
    // Stores the code; with the quiet flag the text goes to the log, otherwise
    // to a message box with the exclamation icon. The caller then cancels.
    void ReportError(int code, std::string_view text);
    void SetQuietFlag(bool quiet) { m_quiet = quiet; }
    // A failure that is only logged still leaves its code for GetLastErrorCode.
    void SetLastErrorCode(int code) { m_lastError = code; }

    void WriteLog(std::string_view text);
    // The function trace file: "label: N bytes" and the hexadecimal dump.
    void TraceBytes(std::string_view label, std::span<const std::uint8_t> bytes);
    bool LogOpen() const { return m_logFile.IsOpen(); }
    bool TraceOpen() const { return m_traceFile.IsOpen(); }

    // One-shot timers on the engine's window: armed until they tick or are killed.
    bool StartTimer(platform::UINT id, platform::UINT milliseconds);
    void StopTimer(platform::UINT id);
    bool TimerArmed(platform::UINT id) const;

    // Host look-up into the host-entry buffer; the request becomes the pending one; each
    // completes in OnGetHostByName or OnGetHostByAddr. StartGetHostByName is the platform's
    // host entry (official name, aliases, IPv4 addresses); StartGetAddrInfo the name look-up
    // of a connection: every address of the families the resolver's preference allows, in the
    // system's order. A reverse look-up takes an IPv4 (network order) or an IPv6 address.
    bool StartGetHostByName(const std::string& name);
    bool StartGetAddrInfo(const std::string& name);
    bool StartGetHostByAddr(std::uint32_t address);
    bool StartGetHostByAddr(const platform::CSocketAddress& address);
    void CancelPendingRequest();

    void CloseSocket();
    platform::CSocketLayer& Sockets() const;

    // Handlers; they are called only while running and for the current socket
    // or pending request (the request is cleared before the call).
    virtual void OnSelect(long event, int error) { (void)event, (void)error; }
    virtual void OnGetHostByName(int error) { (void)error; }
    virtual void OnGetHostByAddr(int error) { (void)error; }
    virtual void OnGetServByPort(int error) { (void)error; }
    virtual void OnTimer(platform::UINT id) { (void)id; }
    // Lines written to the log just before it is closed at the end of a run.
    virtual void CloseLog() {}

    // Not owned: the status line of the front end, which outlives the engines (none: not shown).
    ITextLine* m_status = nullptr;
    platform::SOCKET m_socket = platform::INVALID_SOCKET;
    platform::HANDLE m_pendingRequest = 0;
    platform::CHostEntry m_hostEntry;
    int m_lastError = failure_code::kNoFailure;
    std::string m_lastErrorText;
    bool m_quiet = false;

private:
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam,
                                 platform::LPARAM lParam) override;
    void DispatchLookUp(platform::UINT message, platform::HANDLE request, int error);
    bool OpenFile(platform::CExclusiveFile& file, bool enabled, std::string_view title,
                  std::string_view fileName);

    bool m_running = false;
    std::uint32_t m_armedTimers = 0;  // bit n: timer id n armed
    platform::CExclusiveFile m_traceFile;
    platform::CExclusiveFile m_logFile;
    bool m_appendFiles = false;  // the files of the run being started keep what they hold
};
