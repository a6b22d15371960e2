/*
 * Moves bytes over a non-blocking socket, either as they are or, once StartTls has made a session,
 * through TLS. Ciphertext from the socket is fed to the session and read back as plaintext; what
 * the session produces queues in m_pending until the socket takes it. After Attach and StartTls,
 * ContinueHandshake is repeated as input arrives until the handshake is done.
 */
#include "platform/socket_transport.h"

#include "platform/socket_errors.h"

using namespace platform;

namespace {

constexpr std::size_t kCipherReadSize = 16384;

}  // namespace

void CSocketTransport::Attach(SOCKET socket) {
    m_tls.reset();
    m_pending.clear();
    m_error.clear();
    m_socket = socket;
}

void CSocketTransport::Detach() {
    if (m_tls && m_tls->Established()) {
        m_tls->Shutdown();
        m_pending += m_tls->TakeOutput();
        // Tried once, behind any older output; what the socket does not take is dropped by the
        // Attach below.
        m_sockets.Send(m_socket, m_pending.data(), m_pending.size());
    }
    Attach(INVALID_SOCKET);
}

bool CSocketTransport::StartTls(const std::string& host) {
    m_tls = std::make_unique<CTlsClient>();
    if (!m_tls->Start(host) || m_tls->Handshake() == CTlsClient::EStep::Failed) {
        m_error = m_tls->Error();
        return false;
    }
    if (SendOutput()) return true;
    SocketFailed();
    return false;
}

// Must directly follow the failed call, whose code it reads.
void CSocketTransport::SocketFailed() {
    m_error = "Socket Error " + std::to_string(WSAGetLastError());
}

bool CSocketTransport::FeedFromSocket() {
    char buffer[kCipherReadSize];
    const int count = m_sockets.Recv(m_socket, buffer, sizeof buffer);
    if (count == SOCKET_ERROR) return WSAGetLastError() == WSAEWOULDBLOCK;
    m_tls->Feed(buffer, static_cast<std::size_t>(count));
    return true;
}

CTlsClient::EStep CSocketTransport::ContinueHandshake() {
    if (!FeedFromSocket()) {
        SocketFailed();
        return CTlsClient::EStep::Failed;
    }
    const CTlsClient::EStep step = m_tls->Handshake();
    if (step == CTlsClient::EStep::Failed) {
        m_error = m_tls->Error();
        return step;
    }
    if (!SendOutput()) {
        SocketFailed();
        return CTlsClient::EStep::Failed;
    }
    return step;
}

// With TLS, 0 may just mean that no complete record has arrived, and size limits only the plain
// receive.
int CSocketTransport::Receive(std::string& into, std::size_t size) {
    if (!m_tls) {
        std::string buffer(size, '\0');
        const int count = m_sockets.Recv(m_socket, buffer.data(), size);
        if (count > 0) into.append(buffer, 0, static_cast<std::size_t>(count));
        return count;
    }
    // The session may hold plaintext already, so a receive that would wait is no failure.
    if (!FeedFromSocket()) return SOCKET_ERROR;
    const std::size_t before = into.size();
    if (!m_tls->Read(into)) {
        m_error = m_tls->Error();
        return kTlsError;
    }
    // Reading may have answered the server (a key update, for one).
    if (!SendOutput()) return SOCKET_ERROR;
    return static_cast<int>(into.size() - before);
}

// With TLS the whole of data counts as sent even while ciphertext still waits in m_pending, so the
// caller must not repeat it.
int CSocketTransport::Send(std::string_view data) {
    if (!m_tls) return m_sockets.Send(m_socket, data.data(), data.size());
    if (!m_tls->Write(data)) {
        m_error = m_tls->Error();
        return kTlsError;
    }
    return SendOutput() ? static_cast<int>(data.size()) : SOCKET_ERROR;
}

bool CSocketTransport::SendOutput() {
    m_pending += m_tls->TakeOutput();
    return Flush();
}

// A full socket is no failure: if it takes 3000 of 5000 bytes, the other 2000 stay for a later
// call.
bool CSocketTransport::Flush() {
    while (!m_pending.empty()) {
        const int sent = m_sockets.Send(m_socket, m_pending.data(), m_pending.size());
        if (sent == SOCKET_ERROR) return WSAGetLastError() == WSAEWOULDBLOCK;
        m_pending.erase(0, static_cast<std::size_t>(sent));
    }
    return true;
}
