/*
 * Runs one RDAP lookup as a chain of socket events on the event loop. Go starts a request, which
 * resolves the host, connects, shakes hands over TLS, sends, and gathers bytes until the server
 * closes; only then is the answer read. A redirect starts the next request inside the same run,
 * with the addresses already asked kept to stop loops. Success, a 404 and failures found here all
 * end through Cancel, which closes the connection and ends the run.
 */
#include "tcpquery/rdap.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "foundation/failure_codes.h"
#include "foundation/format_text.h"
#include "foundation/program_trace.h"
#include "platform/socket_errors.h"
#include "tcpquery/http_response.h"
#include "tcpquery/rdap_text.h"

using namespace platform;

namespace {

constexpr UINT kRequestTimer = 1;
constexpr std::size_t kReadSize = 64 * 1024;

}  // namespace

CRdap::CRdap(CEventLoop& loop) : CTextEngine(loop, "RDAP Socket Window"), m_transport(Sockets()) {}

// SetTimeout(0) gives 1000 ms and SetTimeout(9999) gives 600000. The clamp comes before the cast,
// so a negative number cannot turn into a huge unsigned one.
void CRdap::SetTimeout(int seconds) {
    m_timeoutMs = static_cast<UINT>(std::clamp(seconds, 1, 600)) * 1000;
}

std::string CRdap::ParameterLines() const {
    return "Query: " + m_query + "\r\nServer: " + m_start.Text() + "\r\n\r\n";
}

void CRdap::Reset() {
    if (Pane() && m_clearOutput) Pane()->Clear();
}

void CRdap::Go() {
    if (!BeginTextRun()) return;
    // Cleared for each run, not each request: an earlier run's addresses must not count as loops,
    // while those of this run's redirects must.
    m_asked.clear();
    m_json.clear();
    Request(m_start);
}

// Starts one request, the first or a redirected one. It replaces the state of the request before,
// so that connection must already be closed. The request text is built now but waits in m_outgoing
// until the handshake is done.
void CRdap::Request(const CHttpsUrl& url) {
    m_url = url;
    m_asked.insert(url.Text());
    m_answer.clear();
    m_outgoing = "GET " + url.path + " HTTP/1.1\r\nHost: " +
                 (url.host.find(':') != std::string::npos ? "[" + url.host + "]" : url.host) +
                 (url.port == 443 ? "" : ":" + std::to_string(url.port)) +
                 "\r\nAccept: application/rdap+json\r\nUser-Agent: Tarnwick\r\n"
                 "Connection: close\r\n\r\n";
    Write("[RDAP " + url.Text() + "]\r\n");
    BeginAnswer();
    // Started before the name is resolved, so one time-out spans look-up, connection, handshake
    // and answer. A redirect starts it afresh.
    StartTimer(kRequestTimer, m_timeoutMs);
    // The socket is opened here when StartResolving returns true; otherwise the run goes on in
    // OnGetHostByName.
    if (StartResolving(url.host, m_peer, failure_code::tcp_query::kLookUpStart)) OpenSocket();
}

void CRdap::OnGetHostByName(int error) {
    if (TakeHostAddress(error, m_peer, failure_code::tcp_query::kLookUp)) OpenSocket();
}

void CRdap::OpenSocket() {
    ShowStatus("Creating stream socket");
    m_socket = Sockets().Socket(m_peer.Family(), SOCK_STREAM, 0);
    if (m_socket == INVALID_SOCKET) {
        FailSocketCall(failure_code::tcp_query::kSocket, "socket", WSAGetLastError());
        return;
    }
    m_transport.Attach(m_socket);
    m_peer.SetPort(static_cast<std::uint16_t>(m_url.port));
    // Events are asked for before connecting, so the outcome of the connection arrives as
    // FD_CONNECT.
    if (Sockets().AsyncSelect(m_socket, Handle(), WM_ENGINE_SELECT,
                              FD_READ | FD_WRITE | FD_CONNECT | FD_CLOSE) == SOCKET_ERROR) {
        FailSocketCall(failure_code::tcp_query::kSelect, "WSAAsyncSelect", WSAGetLastError());
        return;
    }
    ShowStatus(FormatText("Connecting to %s: %d", m_url.host.c_str(), m_url.port));
    // WSAEWOULDBLOCK is the normal result on a non-blocking socket: the connection is still under
    // way.
    if (Sockets().Connect(m_socket, m_peer.Get(), m_peer.Length()) == SOCKET_ERROR &&
        WSAGetLastError() != WSAEWOULDBLOCK) {
        FailSocketCall(failure_code::tcp_query::kConnect, "connect", WSAGetLastError());
    }
}

void CRdap::OnSelect(long event, int error) {
    // Before TLS has begun an error can only be that of the connection attempt, so it gets its own
    // code; later ones are reported as errors of an open connection.
    if (error != 0) {
        FailSocketCall(m_transport.IsTls() ? failure_code::tcp_query::kAfterConnect
                                           : failure_code::tcp_query::kConnectNotification,
                       m_transport.IsTls() ? "OnSelect" : "connect", error);
        return;
    }
    switch (event) {
        case FD_CONNECT:
            ShowStatus(FormatText("Connected to %s: %d", m_url.host.c_str(), m_url.port));
            if (!m_transport.StartTls(m_url.host)) {
                Fail(failure_code::tcp_query::kTls, m_transport.Error());
            }
            break;
        case FD_WRITE:
            SendRequest();
            break;
        case FD_READ:
            Receive();
            break;
        case FD_CLOSE:
            // A close during the handshake means no answer can come, so it is a TLS failure. After
            // it, the close marks the end of the answer, and OnAnswer finds out whether the answer
            // is complete.
            if (m_transport.Handshaking()) {
                Fail(failure_code::tcp_query::kTls, "the server closed the connection");
                break;
            }
            OnAnswer();
            break;
        default:
            break;
    }
}

// Moves the handshake on and returns true only when it is done and the run still goes on. The
// caller must stop on false, as the connection may be gone.
bool CRdap::ContinueTls() {
    switch (m_transport.ContinueHandshake()) {
        case CTlsClient::EStep::Pending:
            return false;
        case CTlsClient::EStep::Failed:
            Fail(failure_code::tcp_query::kTls, m_transport.Error());
            return false;
        case CTlsClient::EStep::Done:
            break;
    }
    ShowStatus("TLS established with " + m_url.host + " (" + m_transport.Protocol() + ")");
    // Earlier calls of SendRequest returned without sending because of the handshake, so the
    // request has to be sent from here. It may fail and end the run, hence the test of IsRunning
    // afterwards.
    SendRequest();
    return IsRunning();
}

void CRdap::SendRequest() {
    // Pending TLS bytes go out first, during the handshake too, since the handshake itself cannot
    // go on until the server has them.
    if (!m_transport.Flush()) {
        FailSocketCall(failure_code::tcp_query::kSend, "send", WSAGetLastError());
        return;
    }
    if (m_transport.Handshaking() || m_outgoing.empty()) return;
    const int sent = m_transport.Send(m_outgoing);
    if (sent == CSocketTransport::kTlsError) {
        Fail(failure_code::tcp_query::kTls, m_transport.Error());
        return;
    }
    if (sent == SOCKET_ERROR) {
        FailSocketCall(failure_code::tcp_query::kSend, "send", WSAGetLastError());
        return;
    }
    TraceBytes("Message out", std::span(reinterpret_cast<const std::uint8_t*>(m_outgoing.data()),
                                        m_outgoing.size()));
    // An empty m_outgoing marks the request as sent: later FD_WRITE events then only flush.
    m_outgoing.clear();
}

void CRdap::Receive() {
    if (m_transport.Handshaking() && !ContinueTls()) return;
    std::string chunk;
    const int count = m_transport.Receive(chunk, kReadSize);
    if (count == CSocketTransport::kTlsError) {
        Fail(failure_code::tcp_query::kTls, m_transport.Error());
        return;
    }
    if (count == SOCKET_ERROR) {
        // WSAEWOULDBLOCK only means that nothing can be read yet; the next FD_READ tries again.
        if (WSAGetLastError() != WSAEWOULDBLOCK) {
            FailSocketCall(failure_code::tcp_query::kRecv, "recv", WSAGetLastError());
        }
        return;
    }
    TraceBytes("Message in",
               std::span(reinterpret_cast<const std::uint8_t*>(chunk.data()), chunk.size()));
    // Tested before appending, so m_answer never grows past the limit. An answer of exactly
    // kMostAnswer bytes is still accepted.
    if (m_answer.size() + chunk.size() > kMostAnswer) {
        Fail(failure_code::tcp_query::kHttp,
             FormatText("The RDAP answer of %s is larger than %zu bytes", m_url.host.c_str(),
                        kMostAnswer));
        return;
    }
    m_answer += chunk;
    ShowStatus("Receiving data ... " + std::to_string(m_answer.size()) + " bytes");
}

void CRdap::OnAnswer() {
    StopTimer(kRequestTimer);
    // Closed before the answer is judged, because a redirect opens a new socket in the same
    // members. The run itself stays open, which is why this is not Cancel.
    CloseConnection();
    const auto response = ReadHttpResponse(
        std::span(reinterpret_cast<const std::uint8_t*>(m_answer.data()), m_answer.size()));
    if (!response) {
        Fail(failure_code::tcp_query::kHttp,
             "The answer of " + m_url.host + " is no HTTP response");
        return;
    }
    if (response->status >= 300 && response->status < 400 && !response->location.empty()) {
        const auto next = FollowLocation(m_url, response->location);
        // m_asked counts the first address too. At the fifth redirect it holds 5, which passes,
        // and the request makes it 6; a sixth redirect is then refused.
        if (!next || m_asked.count(next->Text()) != 0 ||
            m_asked.size() > static_cast<std::size_t>(kMostRedirects)) {
            Fail(failure_code::tcp_query::kHttp, "The redirect of " + m_url.host + " to " +
                                                     response->location + " is not followed");
            return;
        }
        Write("[Redirected to " + next->Text() + "]\r\n");
        Request(*next);
        return;
    }
    if (response->status == 404) {
        Write("No RDAP object for " + m_query + " (404 " + response->reason + ")\r\n");
        Cancel();
        return;
    }
    const auto text = RdapText(response->body);
    // A redirect status without a Location also ends here, as does a 200 whose body RdapText
    // cannot read.
    if (response->status != 200 || !text) {
        Fail(failure_code::tcp_query::kHttp,
             FormatText("The RDAP server %s answered %d %s", m_url.host.c_str(), response->status,
                        response->reason.c_str()));
        return;
    }
    // The body is written anew on one line. The replace handler keeps dump from throwing on text
    // that is not valid UTF-8.
    m_json = nlohmann::json::parse(response->body, nullptr, false)
                 .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    Write(*text);
    Cancel();
}

void CRdap::OnTimer(UINT id) {
    if (id != kRequestTimer) return;
    // Reported as a time-out of "recv" whatever step the request had reached.
    FailSocketCall(failure_code::tcp_query::kTimeOut, "recv", WSAETIMEDOUT);
}

void CRdap::Fail(int code, const std::string& text) {
    ReportError(code, text);
    Cancel();
}

void CRdap::CloseConnection() {
    // The transport lets go of the socket before CloseSocket closes it.
    m_transport.Detach();
    CloseSocket();
}

void CRdap::Cancel() {
    WriteTrace("CRdap::Cancel()");
    CloseConnection();
    EndRun();
}
