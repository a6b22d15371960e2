// CSocketTransport: how an engine's stream socket carries its dialogue (the mail checker's POP3,
// WhoIs's RDAP over HTTPS): the bytes as they are, or through a TLS session begun on the
// engine's own non-blocking socket (from the connect, or after STLS). Ciphertext that the
// socket does not take at once waits for the next FD_WRITE (Flush). It keeps the socket layer
// it is given, which outlives it.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/messages.h"
#include "platform/socket_layer.h"
#include "platform/tls_client.h"

namespace platform {

class CSocketTransport {
public:
    // A receive or send that failed in the TLS session rather than at the socket.
    static constexpr int kTlsError = -2;

    explicit CSocketTransport(CSocketLayer& sockets) : m_sockets(sockets) {}

    // Plain on this socket from now on.
    void Attach(SOCKET socket);
    // Ends the TLS session (its closing message goes out when the socket takes it at once)
    // and forgets the socket.
    void Detach();

    // Begins the handshake with the server at host; false (Error() says why) when it cannot.
    bool StartTls(const std::string& host);
    bool IsTls() const { return m_tls != nullptr; }
    bool Handshaking() const { return m_tls && !m_tls->Established(); }
    // The next step of the handshake after a read notification.
    CTlsClient::EStep ContinueHandshake();
    // The session's protocol version, e.g. "TLSv1.3".
    std::string Protocol() const { return m_tls ? m_tls->Protocol() : ""; }
    const std::string& Error() const { return m_error; }

    // Appends what one read notification brings (plain: at most size bytes); the count of
    // bytes appended, SOCKET_ERROR (WSAGetLastError has the code) or kTlsError.
    int Receive(std::string& into, std::size_t size);
    // Sends the plaintext; the count of its bytes taken, SOCKET_ERROR or kTlsError.
    int Send(std::string_view data);
    // Sends the ciphertext that waited; false on a socket error (WSAGetLastError).
    bool Flush();

private:
    // Takes the session's ciphertext and sends it as far as the socket takes it.
    bool SendOutput();
    // Feeds the session what the socket holds; false on a socket error other than "would block".
    bool FeedFromSocket();
    // Keeps the socket's last error as the error text.
    void SocketFailed();

    // The loop's socket layer; the loop outlives every engine and so this transport.
    CSocketLayer& m_sockets;
    SOCKET m_socket = INVALID_SOCKET;
    std::unique_ptr<CTlsClient> m_tls;
    std::string m_pending;  // ciphertext the socket has not taken yet
    std::string m_error;
};

}  // namespace platform
