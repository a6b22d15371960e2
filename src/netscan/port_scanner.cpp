#include "netscan/port_scanner.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <filesystem>

#include "foundation/file_header.h"
#include "foundation/program_trace.h"
#include "foundation/socket_error_text.h"
#include "netscan/reply_text.h"
#include "netscan/scan_file_lines.h"
#include "platform/event_loop.h"
#include "platform/socket_errors.h"

using namespace platform;

namespace {

constexpr std::size_t kShownResponse = 100;

bool OpenForReading(const std::string& path, std::ifstream& file) {
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) return false;
    std::ifstream opened(path, std::ios::binary);
    if (!opened.is_open()) return false;
    file = std::move(opened);
    return true;
}

// Reads lines until one yields a value; false at the end of the file.
template <typename Parse, typename Value>
bool ReadFirst(std::ifstream& file, Parse parse, Value& value) {
    std::string line;
    while (std::getline(file, line)) {
        if (const auto found = parse(line)) {
            value = *found;
            return true;
        }
    }
    return false;
}

std::string Number(std::uint32_t value) {
    return std::to_string(value);
}

}  // namespace

CPortScanner::CPortScanner(CEventLoop& loop)
    : CEngineFrame(loop, "Port Scanner Window"), m_probes(loop, *this) {}

int CPortScanner::SetAddressRange(std::string_view startText, std::string_view endText) {
    if (m_addresses.SetRange(startText, endText) != CAddressRange::kRange) return 1;
    m_hostToResolve.clear();
    m_addressRangeText = m_addresses.Range().Text();
    return 0;
}

int CPortScanner::SetAddressFile(const std::string& path) {
    if (!m_addresses.SetFile(path)) return 1;
    m_hostToResolve.clear();
    m_addressRangeText = path;
    return 0;
}

void CPortScanner::SetAddressHost(const std::string& name) {
    m_hostToResolve = name;
    m_addressRangeText = name;
}

int CPortScanner::SetPortRange(std::uint32_t first, std::uint32_t last) {
    m_firstPort = first;
    m_lastPort = last;
    m_portRangeText = Number(first) + " - " + Number(last);
    m_portsFromFile = false;
    return 0;
}

int CPortScanner::SetPortFile(const std::string& path) {
    if (!OpenForReading(path, m_portFile)) return 1;
    m_portRangeText = path;
    m_portsFromFile = true;
    return 0;
}

void CPortScanner::OpenLogFile(bool enabled, std::string_view title, std::string_view fileName) {
    CEngineFrame::OpenLogFile(enabled, title, fileName);
    WriteLog("Address Range: " + m_addressRangeText + "\r\nPort Range: " + m_portRangeText +
             "\r\n\r\n");
}

void CPortScanner::Reset() {
    WriteTrace("CPortScanner::Reset()");
    m_connected = false;
    m_counts = {};
    if (m_list) m_list->DeleteAllRows();
}

void CPortScanner::Go() {
    WriteTrace("CPortScanner::Go()");
    if (!BeginRun()) return;
    if (m_hostToResolve.empty()) return StartScan();
    ShowStatus("Resolving " + m_hostToResolve);
    if (!StartGetAddrInfo(m_hostToResolve)) Fail("WSAAsyncGetHostByName", WSAGetLastError());
}

// The host's first address in the order of the pool's family preference is the one address
// of the scan.
void CPortScanner::OnGetHostByName(int error) {
    WriteTrace("CPortScanner::OnGetHostByName()");
    if (error == 0 && m_hostEntry.all.empty()) error = WSANO_DATA;
    if (error != 0) return Fail("WSAAsyncGetHostByName", error);
    const std::string address = m_hostEntry.all.front().Text();
    if (m_addresses.SetRange(address, address) != CAddressRange::kRange) {
        return Fail("WSAAsyncGetHostByName", WSANO_DATA);
    }
    StartScan();
}

void CPortScanner::StartScan() {
    if (!m_addresses.First(m_current)) return Cancel();
    if (m_portsFromFile) {
        if (!NextPort(m_currentPort)) return Cancel();
    } else {
        m_currentPort = m_firstPort;
    }
    m_row = -1;
    m_reportText = MakeReportHeader("NetScanner - Scan Ports") +
                   "Address Range: " + m_addressRangeText + "\r\nPort Range: " + m_portRangeText +
                   "\r\n\r\n";
    m_addressText = m_current.Text();
    m_hostName.clear();
    m_service.clear();
    m_protocol.clear();
    m_manyAtOnce = m_probesAtOnce > 1;
    if (m_manyAtOnce) {
        m_firstTarget = true;
        m_pass = m_namedPass = 0;
        m_unreachablePass = kNoPass;
        const int slots = CPortProbes::SlotsFor(m_probesAtOnce);
        if (slots < m_probesAtOnce) {
            // Said, as the scan takes longer than the setting lets one expect.
            const std::string text = "Only " + std::to_string(slots) + " probes at once of the " +
                                     std::to_string(m_probesAtOnce) +
                                     " asked: the limit of open files allows no more";
            ShowStatus(text);
            WriteLog(text + "\r\n");
        }
        m_probes.Start({m_probesAtOnce, m_probeRate, m_connectTimeout, m_replyTimeout});
        return;
    }
    AsyncOpenSocket();
}

void CPortScanner::Cancel() {
    WriteTrace("CPortScanner::Cancel()");
    m_probes.Stop();
    if (m_data) {
        m_data->SetFigure("open", m_list ? m_list->RowCount() : 0);
        m_data->SetFigure("closed", m_counts.closed + m_probes.Counts().closed);
        m_data->SetFigure("silent", m_counts.silent + m_probes.Counts().silent);
    }
    m_addresses.Close();
    m_portFile.close();
    EndRun();
}

bool CPortScanner::NextAddress() {
    WriteTrace("CPortScanner::NextAddress()");
    return m_addresses.Next(m_current);
}

bool CPortScanner::NextPort(std::uint32_t& port) {
    WriteTrace("CPortScanner::NextPort()");
    if (!m_portsFromFile) {
        ++port;
        return port <= m_lastPort;
    }
    return ReadFirst(m_portFile, PortFromLine, port);
}

void CPortScanner::NextPortOrAddress() {
    WriteTrace("CPortScanner::NextPortOrAddress()");
    if (m_manyAtOnce) return m_probes.Continue();
    StopTimer(kReplyTimer);
    StopTimer(kConnectTimer);
    m_service.clear();
    m_protocol.clear();
    m_connected = false;
    if (!NextPort(m_currentPort) && !StartNextAddress()) return Cancel();
    AsyncOpenSocket();
}

bool CPortScanner::FirstPortAgain(std::uint32_t& port) {
    if (!m_portsFromFile) {
        port = m_firstPort;
        return true;
    }
    m_portFile.close();
    return SetPortFile(m_portRangeText) == 0 && NextPort(port);
}

bool CPortScanner::StartNextAddress() {
    m_hostName.clear();
    if (!FirstPortAgain(m_currentPort) || !NextAddress()) return false;
    m_addressText = m_current.Text();
    return true;
}

void CPortScanner::UnreachableRow(std::string_view call, int error) {
    m_hostName.clear();
    m_service.clear();
    m_protocol.clear();
    ++m_row;
    if (m_list) m_list->InsertRow(m_row, std::to_string(m_row + 1));
    SetCell(kScanAddress, m_addressText);
    SetCell(kScanPort, Number(m_currentPort));
    m_response = FormatSocketErrorLine(call, error);
    ShowResponse();
    LogMessage();
}

void CPortScanner::AsyncOpenSocket() {
    WriteTrace("CPortScanner::AsyncOpenSocket()");
    m_response.clear();
    ShowStatus("Scanning port " + Number(m_currentPort) + "/tcp on " + m_addressText);
    CloseSocket();
    m_peer = m_current;
    m_peer.SetPort(static_cast<std::uint16_t>(m_currentPort));
    m_socket = Sockets().Socket(m_peer.Family(), SOCK_STREAM, 0);
    if (m_socket == INVALID_SOCKET) return Fail("socket (TCP)", WSAGetLastError());
    const long events = FD_READ | FD_WRITE | FD_CONNECT | FD_CLOSE;
    if (Sockets().AsyncSelect(m_socket, Handle(), WM_ENGINE_SELECT, events) != 0) {
        return Fail("WSAAsyncSelect", WSAGetLastError());
    }
    if (Sockets().Connect(m_socket, m_peer.Get(), m_peer.Length()) != 0 &&
        WSAGetLastError() != WSAEWOULDBLOCK) {
        const int error = WSAGetLastError();
        if (!m_hostToResolve.empty()) return Fail("connect", error);
        // Its other ports go no better: the next address, from the loop, so that a range
        // without a route does not nest one call an address.
        UnreachableRow("connect", error);
        CloseSocket();
        if (!StartNextAddress()) return Cancel();
        StartTimer(kNextAddressTimer, 0);
        return;
    }
    StartTimer(kConnectTimer, m_connectTimeout);
}

void CPortScanner::OnSelect(long event, int error) {
    WriteTrace("CPortScanner::OnSelect()");
    if (error != 0) {
        if (!m_connected) {
            ++m_counts.closed;  // closed or unreachable: no row
            return NextPortOrAddress();
        }
        if (m_response.empty()) m_response = "Socket Error " + std::to_string(error);
        StopTimer(kReplyTimer);
        ShowResponse();
        return AsyncGetHostname();
    }
    switch (event) {
        case FD_CONNECT:
            return OnConnect();
        case FD_WRITE:
            return SendInquiry();
        case FD_READ:
            return OnRead();
        case FD_CLOSE:
            StopTimer(kReplyTimer);
            ShowResponse();
            return AsyncGetHostname();
        default:
            return;
    }
}

void CPortScanner::OnConnect() {
    StopTimer(kConnectTimer);
    if (IsConnectedToItself(Sockets(), m_socket, m_peer)) {
        ++m_counts.closed;  // nothing listens on the port
        return NextPortOrAddress();
    }
    m_connected = true;
    ShowStatus("Connected to port " + Number(m_currentPort) + " on " + m_addressText +
               ", waiting for response");
    m_outgoing = " \r\n";
    ++m_row;
    if (m_list) m_list->InsertRow(m_row, std::to_string(m_row + 1));
    SetCell(kScanAddress, m_addressText);
    SetCell(kScanPort, Number(m_currentPort));
    if (!StartTimer(kReplyTimer, m_replyTimeout)) AsyncGetHostname();
}

void CPortScanner::OnRead() {
    std::uint8_t buffer[kPortReceiveBuffer];
    std::size_t batch = 0;
    int error = WSAEWOULDBLOCK;
    while (batch < kLargestPortBatch) {
        const int received = Sockets().Recv(m_socket, buffer, sizeof buffer);
        if (received == 0) return;  // the peer closed; FD_CLOSE follows
        if (received < 0) {
            error = WSAGetLastError();
            break;
        }
        ProcessReply(std::span<const std::uint8_t>(buffer, static_cast<std::size_t>(received)));
        batch += static_cast<std::size_t>(received);
    }
    StopTimer(kReplyTimer);
    if (error != WSAEWOULDBLOCK && m_response.empty()) {
        m_response = "Socket Error " + std::to_string(error);
    }
    ShowResponse();
    AsyncGetHostname();
}

void CPortScanner::SendInquiry() {
    WriteTrace("CPortScanner::SendInquiry()");
    if (m_outgoing.empty()) return;
    const int sent = Sockets().Send(m_socket, m_outgoing.data(), m_outgoing.size());
    if (sent >= 0) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(m_outgoing.data());
        TraceBytes("Message out", std::span<const std::uint8_t>(bytes, sent));
        m_outgoing.erase(0, static_cast<std::size_t>(sent));
        return;
    }
    if (WSAGetLastError() != WSAEWOULDBLOCK) NextPortOrAddress();
}

void CPortScanner::ProcessReply(std::span<const std::uint8_t> bytes) {
    WriteTrace("CPortScanner::ProcessReply()");
    TraceBytes("Message in", bytes);
    if (m_response.size() < kLargestPortResponse) AppendPrintableReply(m_response, m_hexRun, bytes);
}

void CPortScanner::OnTimer(UINT id) {
    WriteTrace("CPortScanner::OnTimer()");
    if (id == kReplyTimer) {
        if (m_response.empty()) m_response = "Timeout";
        ShowResponse();
        AsyncGetHostname();
    } else if (id == kConnectTimer) {
        ++m_counts.silent;  // passed over without a row
        NextPortOrAddress();
    } else if (id == kNextAddressTimer) {
        AsyncOpenSocket();
    }
}

void CPortScanner::AsyncGetHostname() {
    WriteTrace("CPortScanner::AsyncGetHostname()");
    if (!m_hostName.empty()) {
        SetCell(kScanHostName, m_hostName);
        return AsyncGetService();
    }
    ShowStatus("Resolving " + m_addressText);
    if (!StartGetHostByAddr(m_peer)) {
        m_hostName = "Unavailable";
        SetCell(kScanHostName, m_hostName);
        AsyncGetService();
    }
}

// Every row of an address shows the same text, its first row too: the name, or why there is
// none ("Not available" when the look-up failed, "Unavailable" when it could not start).
void CPortScanner::OnGetHostByAddr(int error) {
    WriteTrace("CPortScanner::OnGetHostByAddr()");
    m_hostName = error == 0 ? m_hostEntry.name : "Not available";
    SetCell(kScanHostName, m_hostName);
    AsyncGetService();
}

void CPortScanner::AsyncGetService() {
    WriteTrace("CPortScanner::AsyncGetService()");
    ShowStatus("Getting service name for port " + Number(m_currentPort));
    CancelPendingRequest();
    m_pendingRequest = Loop().Resolver().AsyncGetServByPort(
        Handle(), WM_ENGINE_SERVBYPORT, static_cast<int>(m_currentPort), "tcp", &m_servEntry);
    if (m_pendingRequest == 0) {
        LogMessage();
        NextPortOrAddress();
    }
}

void CPortScanner::OnGetServByPort(int error) {
    WriteTrace("CPortScanner::OnGetServByPort()");
    if (error == 0) {
        m_service = m_servEntry.name;
        m_protocol = m_servEntry.protocol;
        SetCell(kScanService, m_service);
        SetCell(kScanProtocol, m_protocol);
    } else {
        m_service.clear();
        m_protocol.clear();
    }
    LogMessage();
    NextPortOrAddress();
}

void CPortScanner::LogMessage() {
    WriteTrace("CPortScanner::LogMessage()");
    std::string line = "#" + std::to_string(m_row + 1) + " " + m_hostName + " (" + m_addressText +
                       ") Port=" + Number(m_currentPort) + ", Protocol=" + m_protocol +
                       ", Service=" + m_service;
    const bool answered = m_response.find_first_not_of(' ') != std::string::npos;
    if (answered && m_response != "Timeout") {
        line += ", Response Message=" + m_response.substr(0, kShownResponse);
    }
    line += "\r\n";
    WriteLog(line);
    m_reportText += line;
    if (m_list) m_list->RowComplete(m_row);
}

void CPortScanner::SetCell(EPortScanColumn column, std::string_view text) {
    if (m_list) m_list->SetCell(m_row, column, text);
}

void CPortScanner::ShowResponse() {
    SetCell(kScanResponse, std::string_view(m_response).substr(0, kShownResponse));
}

void CPortScanner::Fail(std::string_view call, int error) {
    ReportError(error, FormatSocketError(call, error));
    Cancel();
}

// The next port of the set, walked as NextPortOrAddress walks it; the first call gives the
// port and address that Go set. The walk has its own port, as the current port is the one
// being named and logged.
bool CPortScanner::NextProbeTarget(CPortTarget& target) {
    if (m_firstTarget) {
        m_nextPort = m_currentPort;
    } else if (!NextPort(m_nextPort)) {
        if (!FirstPortAgain(m_nextPort) || !NextAddress()) return false;
        ++m_pass;
    }
    m_firstTarget = false;
    target = {m_current, m_nextPort, m_pass};
    return true;
}

// A port that accepted, in scan order: listed, then named and logged as in the one-at-a-time
// scan, which ends in NextPortOrAddress and so asks for the next one.
void CPortScanner::OnPortDecided(CPortOutcome& outcome) {
    if (outcome.kind == CPortOutcome::kFailed) return Fail(outcome.call, outcome.error);
    if (outcome.kind == CPortOutcome::kUnreachable) {
        if (!m_hostToResolve.empty()) return Fail(outcome.call, outcome.error);
        // One row an address; its other ports fail the same way.
        if (outcome.target.pass != m_unreachablePass) {
            m_unreachablePass = outcome.target.pass;
            m_addressText = outcome.target.address.Text();
            m_currentPort = outcome.target.port;
            UnreachableRow(outcome.call, outcome.error);
        }
        return m_probes.Continue();
    }
    m_peer = outcome.target.address;
    m_addressText = m_peer.Text();
    m_currentPort = outcome.target.port;
    if (outcome.target.pass != m_namedPass) m_hostName.clear();
    m_namedPass = outcome.target.pass;
    m_service.clear();
    m_protocol.clear();
    m_connected = true;
    m_response = std::move(outcome.response);
    ++m_row;
    if (m_list) m_list->InsertRow(m_row, std::to_string(m_row + 1));
    SetCell(kScanAddress, m_addressText);
    SetCell(kScanPort, Number(m_currentPort));
    if (outcome.kind == CPortOutcome::kUnlogged) {
        if (m_list) m_list->RowComplete(m_row);
        return m_probes.Continue();
    }
    ShowResponse();
    AsyncGetHostname();
}

void CPortScanner::OnProbesDone() {
    Cancel();
}

void CPortScanner::TraceProbeBytes(std::string_view label, std::span<const std::uint8_t> bytes) {
    TraceBytes(label, bytes);
}

void CPortScanner::ShowProbeStatus(std::string_view text) {
    ShowStatus(text);
}
