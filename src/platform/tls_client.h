// CTlsClient: the client side of one TLS session that never touches a socket.
// The caller keeps its own non-blocking socket: it feeds the ciphertext it
// receives in, takes the ciphertext to send out, and writes and reads
// plaintext. The server's certificate is checked against the system's trust
// store (SSL_CERT_FILE and SSL_CERT_DIR name others) and against the host the
// caller connected to: a name, which is also sent as the server name, or an
// address (dotted, or IPv6 with or without brackets and zone index), checked
// against the certificate's IP addresses.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

typedef struct ssl_ctx_st SSL_CTX;
typedef struct ssl_st SSL;
typedef struct bio_st BIO;

namespace platform {

class CTlsClient {
public:
    enum class EStep { Done, Pending, Failed };

    CTlsClient() = default;
    ~CTlsClient();
    CTlsClient(const CTlsClient&) = delete;
    CTlsClient& operator=(const CTlsClient&) = delete;

    // Sets up a session with the server at host; false (Error() says why) when it cannot.
    bool Start(const std::string& host);
    // One step of the handshake, after Start and after each Feed while Pending.
    EStep Handshake();
    bool Established() const { return m_established; }

    // Ciphertext received from the peer.
    void Feed(const void* data, std::size_t length);
    // Ciphertext to send to the peer, taken out (empty when there is none).
    std::string TakeOutput();

    // Encrypts plaintext for the peer (TakeOutput then has it); false on a failure.
    bool Write(std::string_view plaintext);
    // Appends the plaintext that the fed ciphertext holds; false on a failure. The peer's
    // closing of the session is no failure: Closed() then tells.
    bool Read(std::string& plaintext);
    bool Closed() const { return m_closed; }
    // The closing message for the peer (TakeOutput then has it).
    void Shutdown();

    // Why the last step failed, one line: the certificate check's text when that failed.
    const std::string& Error() const { return m_error; }
    // The protocol version of the session, e.g. "TLSv1.3".
    std::string Protocol() const;

private:
    bool Fail(std::string text);
    // Fails with the text of OpenSSL's first queued error, or the fallback.
    bool FailFromQueue(const char* fallback);

    // Owned, with m_ssl, and freed by the destructor.
    SSL_CTX* m_context = nullptr;
    SSL* m_ssl = nullptr;
    BIO* m_in = nullptr;   // ciphertext from the peer; owned by m_ssl
    BIO* m_out = nullptr;  // ciphertext for the peer; owned by m_ssl
    bool m_established = false;
    bool m_closed = false;
    std::string m_error;
};

}  // namespace platform
