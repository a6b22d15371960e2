/*
 * Runs one text query over a non-blocking stream socket, driven by the event loop. Go copies the
 * settings into the asked values and Connect looks up the host; OpenSocket follows either at once
 * or from OnGetHostByName. From there OnSelect does the work: the connect notification builds the
 * request line, write notifications send it, and read and close notifications pass chunks to
 * ProcessStreamSocketReply. m_connected and m_answered decide whether a socket error counts as a
 * failed connect, a failed run or the plain end of an answer.
 */
#include "tcpquery/tcp_socket.h"

#include <arpa/inet.h>

#include "foundation/failure_codes.h"
#include "foundation/format_text.h"
#include "foundation/program_trace.h"
#include "foundation/socket_error_text.h"
#include "platform/socket_errors.h"

using namespace platform;

CTCPSocket::CTCPSocket(CEventLoop& loop) : CTextEngine(loop, "TCP Socket Window") {
    Reset();
}

std::string CTCPSocket::ParameterLines() const {
    std::string lines = "Hostname: " + m_hostName + "\r\n";
    if (!m_query.empty()) lines += "Query: " + m_query + "\r\n";
    lines += FormatText("Port: %d\r\n", m_port);
    if (!m_firewall.empty()) lines += "Firewall: " + m_firewall + "\r\n";
    return lines + "\r\n";
}

// The lookup and the status texts both use this name, so with a relay set the target host is never
// resolved here.
const std::string& CTCPSocket::ConnectHost() const {
    return m_firewall.empty() ? m_askedHost : m_firewall;
}

void CTCPSocket::Reset() {
    WriteTrace("CTCPSocket::Reset()");
    if (Pane() && m_clearOutput) Pane()->Clear();
}

void CTCPSocket::Go() {
    WriteTrace("CTCPSocket::Go()");
    if (!BeginTextRun()) return;
    // Copies, because AskNext replaces the asked values during a run while ParameterLines must
    // keep naming the host that was set.
    m_askedHost = m_hostName;
    m_askedPort = m_port;
    m_askedQuery = m_query;
    Connect();
}

// The old socket is closed first because OpenSocket overwrites m_socket. The relay still applies:
// the next host then goes into the request line after "@".
void CTCPSocket::AskNext(std::string host, int port, std::string query) {
    CloseSocket();
    BeginAnswer();
    m_askedHost = std::move(host);
    m_askedPort = port;
    m_askedQuery = std::move(query);
    Connect();
}

void CTCPSocket::Connect() {
    m_connected = false;
    m_answered = false;
    m_outgoing.clear();
    // True means m_peer already holds the address; otherwise OnGetHostByName carries on from here.
    if (StartResolving(ConnectHost(), m_peer,
                       m_firewall.empty() ? failure_code::tcp_query::kLookUpStart
                                          : failure_code::tcp_query::kRelayLookUpStart))
        OpenSocket();
}

void CTCPSocket::OnGetHostByName(int error) {
    WriteTrace("CTCPSocket::OnGetHostByName()");
    if (TakeHostAddress(error, m_peer, failure_code::tcp_query::kLookUp)) OpenSocket();
}

void CTCPSocket::OpenSocket() {
    WriteTrace("CTCPSocket::OpenSocket()");
    ShowStatus("Creating stream socket");
    m_socket = Sockets().Socket(m_peer.Family(), SOCK_STREAM, 0);
    if (m_socket == INVALID_SOCKET) {
        FailSocketCall(failure_code::tcp_query::kSocket, "socket", WSAGetLastError());
        return;
    }
    ShowStatus("Start assynchronous select");
    // The lookup was given the host alone, so the port joins the address here. A relay is reached
    // on the asked port too.
    m_peer.SetPort(static_cast<std::uint16_t>(m_askedPort));
    // Notifications are requested before connecting, so that the outcome of the connect arrives in
    // OnSelect. WSAEWOULDBLOCK from Connect below therefore means "under way", not failure.
    if (Sockets().AsyncSelect(m_socket, Handle(), WM_ENGINE_SELECT,
                              FD_READ | FD_WRITE | FD_CONNECT | FD_CLOSE) == SOCKET_ERROR) {
        FailSocketCall(failure_code::tcp_query::kSelect, "WSAAsyncSelect", WSAGetLastError());
        return;
    }
    ShowStatus(FormatText("Connecting to %s: %d", ConnectHost().c_str(), m_askedPort));
    if (Sockets().Connect(m_socket, m_peer.Get(), m_peer.Length()) == SOCKET_ERROR &&
        WSAGetLastError() != WSAEWOULDBLOCK) {
        FailSocketCall(failure_code::tcp_query::kConnect, "connect", WSAGetLastError());
    }
}

void CTCPSocket::OnSelect(long event, int error) {
    WriteTrace("CTCPSocket::OnSelect()");
    if (error != 0) {
        if (!m_connected) {
            FailSocketCall(failure_code::tcp_query::kConnectNotification, "connect", error);
            return;
        }
        FailAfterConnect(failure_code::tcp_query::kAfterConnect, "OnSelect", error);
        return;
    }
    switch (event) {
        case FD_CONNECT:
            OnConnected();
            break;
        case FD_WRITE:
            SendInquiry();
            break;
        case FD_READ:
            ReceiveChunks(false);
            break;
        case FD_CLOSE:
            // The server closing the connection is the normal end of a run.
            ReceiveChunks(true);
            // Draining may already have ended the run, through a receive error or a Cancel from
            // OnAnswerChunk; the close must not be handled on top of that.
            if (IsRunning()) OnServerClosed();
            break;
        default:
            break;
    }
}

void CTCPSocket::OnConnected() {
    m_connected = true;
    ShowStatus(FormatText("Connected to %s: %d", ConnectHost().c_str(), m_askedPort));
    m_outgoing = m_askedQuery;
    if (!m_firewall.empty()) m_outgoing += "@" + m_askedHost;
    m_outgoing += "\r\n";
}

void CTCPSocket::SendInquiry() {
    WriteTrace("CTCPSocket::SendInquiry()");
    // What the socket does not take now goes with the next write notification, which comes
    // after a send that would block.
    while (!m_outgoing.empty()) {
        const int sent = Sockets().Send(m_socket, m_outgoing.data(), m_outgoing.size());
        if (sent == SOCKET_ERROR) {
            if (WSAGetLastError() != WSAEWOULDBLOCK) {
                FailSocketCall(failure_code::tcp_query::kSend, "send", WSAGetLastError());
            }
            return;
        }
        TraceBytes("Message out",
                   std::span(reinterpret_cast<const std::uint8_t*>(m_outgoing.data()),
                             static_cast<std::size_t>(sent)));
        // Erased only after tracing, since the traced span points into this string. If 10 of 22
        // bytes were taken, the remaining 12 go in the next round.
        m_outgoing.erase(0, static_cast<std::size_t>(sent));
    }
}

void CTCPSocket::ReceiveChunks(bool untilDrained) {
    do {
        const int received = Sockets().Recv(m_socket, m_block.data(), m_block.size());
        // Zero means the server has closed its side; ending the run is left to the FD_CLOSE branch
        // of OnSelect.
        if (received == 0) return;
        if (received == SOCKET_ERROR) {
            const int error = WSAGetLastError();
            if (error == WSAEWOULDBLOCK) return;
            FailAfterConnect(failure_code::tcp_query::kRecv, "recv", error);
            return;
        }
        ProcessStreamSocketReply(std::span(m_block.data(), static_cast<std::size_t>(received)));
    } while (untilDrained && IsRunning());
}

// The log line is skipped only for a quiet run without an answer, where FailSocketCall does the
// logging itself.
void CTCPSocket::FailAfterConnect(int code, const char* call, int error) {
    // A server that does not read the request line resets the connection when it closes after
    // its answer (Quote Of The Day does): after an answer the reset is its end, logged only. A
    // reset before any answer is a failure, shown (or logged when quiet) and kept as the code.
    if (m_answered || !m_quiet) WriteLog("\r\n" + FormatSocketError(call, error) + "\r\n");
    if (m_answered) {
        Cancel();
        return;
    }
    FailSocketCall(code, call, error);
}

void CTCPSocket::ProcessStreamSocketReply(std::span<const std::uint8_t> bytes) {
    WriteTrace("CTCPSocket::ProcessStreamSocketReply()");
    if (bytes.empty()) return;
    m_answered = true;
    // The text is shown before the hook runs, so a subclass that calls AskNext there finds this
    // chunk already in the pane.
    ShowReceivedText(bytes);
    OnAnswerChunk(bytes);
}

// Also the normal way to finish, through OnServerClosed.
void CTCPSocket::Cancel() {
    WriteTrace("CTCPSocket::Cancel()");
    m_connected = false;
    EndRun();
}
