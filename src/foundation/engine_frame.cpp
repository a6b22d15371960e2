#include "foundation/engine_frame.h"

#include <cstdio>

#include "foundation/dump_bytes.h"
#include "foundation/file_header.h"
#include "foundation/message_box.h"
#include "platform/event_loop.h"
#include "platform/program_folder.h"
#include "platform/socket_layer.h"

using namespace platform;

CEngineFrame::CEngineFrame(CEventLoop& loop, std::string windowName)
    : CWindow(loop, std::move(windowName)) {}

CEngineFrame::~CEngineFrame() {
    CancelPendingRequest();
    CloseSocket();
}

bool CEngineFrame::OpenFile(CExclusiveFile& file, bool enabled, std::string_view title,
                            std::string_view fileName) {
    file.Close();
    if (!enabled) return false;
    const std::string path = ProgramFolder() + std::string(fileName);
    if (!(m_appendFiles ? file.Append(path) : file.Create(path))) return false;
    WriteFileHeader(file, title);
    return true;
}

void CEngineFrame::OpenTraceFile(bool enabled, std::string_view title, std::string_view fileName) {
    OpenFile(m_traceFile, enabled, title, fileName);
}

void CEngineFrame::OpenLogFile(bool enabled, std::string_view title, std::string_view fileName) {
    OpenFile(m_logFile, enabled, title, fileName);
}

void CEngineFrame::ContinueRun(const CFileSwitches& files, std::string_view title,
                               std::string_view name) {
    m_appendFiles = true;
    StartRun(files, title, name);
    m_appendFiles = false;
}

void CEngineFrame::StartRun(const CFileSwitches& files, std::string_view title,
                            std::string_view name) {
    const std::string base(name);
    OpenTraceFile(files.traceFiles, title, base + ".trace");
    OpenLogFile(files.logFiles, title, base + ".log");
    Reset();
    Go();
}

bool CEngineFrame::BeginRun() {
    if (m_running) return false;
    m_lastError = failure_code::kNoFailure;
    m_lastErrorText.clear();
    m_running = true;
    return true;
}

void CEngineFrame::EndRun() {
    for (UINT id = 0; id < 32; ++id) StopTimer(id);
    CloseSocket();
    if (m_logFile.IsOpen()) CloseLog();
    m_logFile.Close();
    m_traceFile.Close();
    CancelPendingRequest();
    const bool wasRunning = m_running;
    m_running = false;
    if (wasRunning) OnFinished();
}

void CEngineFrame::ShowStatus(std::string_view text) {
    if (m_status) m_status->SetText(text);
}

void CEngineFrame::ReportError(int code, std::string_view text) {
    m_lastError = code;
    m_lastErrorText = text;
    if (m_quiet) {
        WriteLog(std::string(text) + "\r\n");
        return;
    }
    ShowMessageBox(text, EMessageIcon::Exclamation);
}

void CEngineFrame::WriteLog(std::string_view text) {
    if (m_logFile.IsOpen()) m_logFile.Write(text);
}

void CEngineFrame::TraceBytes(std::string_view label, std::span<const std::uint8_t> bytes) {
    if (!m_traceFile.IsOpen()) return;
    char line[128];
    std::snprintf(line, sizeof line, "%.*s: %d bytes\r\n", static_cast<int>(label.size()),
                  label.data(), static_cast<int>(bytes.size()));
    m_traceFile.Write(line);
    DumpBytes(m_traceFile, bytes);
}

bool CEngineFrame::StartTimer(UINT id, UINT milliseconds) {
    if (id >= 32 || Loop().SetTimer(Handle(), id, milliseconds) == 0) return false;
    m_armedTimers |= 1u << id;
    return true;
}

void CEngineFrame::StopTimer(UINT id) {
    if (!TimerArmed(id)) return;
    Loop().KillTimer(Handle(), id);
    m_armedTimers &= ~(1u << id);
}

bool CEngineFrame::TimerArmed(UINT id) const {
    return id < 32 && (m_armedTimers >> id) & 1u;
}

bool CEngineFrame::StartGetHostByName(const std::string& name) {
    CancelPendingRequest();
    m_pendingRequest =
        Loop().Resolver().AsyncGetHostByName(Handle(), WM_ENGINE_HOSTBYNAME, name, &m_hostEntry);
    return m_pendingRequest != 0;
}

bool CEngineFrame::StartGetAddrInfo(const std::string& name) {
    CancelPendingRequest();
    m_pendingRequest =
        Loop().Resolver().AsyncGetAddrInfo(Handle(), WM_ENGINE_HOSTBYNAME, name, &m_hostEntry);
    return m_pendingRequest != 0;
}

bool CEngineFrame::StartGetHostByAddr(std::uint32_t address) {
    return StartGetHostByAddr(platform::CSocketAddress::FromIPv4(address));
}

bool CEngineFrame::StartGetHostByAddr(const platform::CSocketAddress& address) {
    CancelPendingRequest();
    m_pendingRequest =
        Loop().Resolver().AsyncGetHostByAddr(Handle(), WM_ENGINE_HOSTBYADDR, address, &m_hostEntry);
    return m_pendingRequest != 0;
}

void CEngineFrame::CancelPendingRequest() {
    if (m_pendingRequest != 0) Loop().Resolver().CancelAsyncRequest(m_pendingRequest);
    m_pendingRequest = 0;
}

CSocketLayer& CEngineFrame::Sockets() const {
    return Loop().Sockets();
}

void CEngineFrame::CloseSocket() {
    if (m_socket != INVALID_SOCKET) Sockets().CloseSocket(m_socket);
    m_socket = INVALID_SOCKET;
}

LRESULT CEngineFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (!m_running) return 0;
    switch (message) {
        case WM_ENGINE_SELECT:
            if (static_cast<SOCKET>(wParam) == m_socket && m_socket != INVALID_SOCKET) {
                OnSelect(SelectEvent(lParam), SelectError(lParam));
            }
            break;
        case WM_ENGINE_HOSTBYNAME:
        case WM_ENGINE_HOSTBYADDR:
        case WM_ENGINE_SERVBYPORT:
            DispatchLookUp(message, static_cast<HANDLE>(wParam), SelectError(lParam));
            break;
        case WM_TIMER: {
            UINT id = static_cast<UINT>(wParam);
            if (!TimerArmed(id)) break;
            StopTimer(id);
            OnTimer(id);
            break;
        }
        default:
            break;
    }
    return 0;
}

void CEngineFrame::DispatchLookUp(UINT message, HANDLE request, int error) {
    if (request == 0 || request != m_pendingRequest) return;
    m_pendingRequest = 0;
    if (message == WM_ENGINE_HOSTBYNAME) OnGetHostByName(error);
    if (message == WM_ENGINE_HOSTBYADDR) OnGetHostByAddr(error);
    if (message == WM_ENGINE_SERVBYPORT) OnGetServByPort(error);
}
