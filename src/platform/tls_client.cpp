#include "platform/tls_client.h"

#include <arpa/inet.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

namespace platform {

namespace {

bool IsAddressLiteral(const std::string& host) {
    unsigned char address[16];
    return inet_pton(AF_INET, host.c_str(), address) == 1 ||
           inet_pton(AF_INET6, host.c_str(), address) == 1;
}

}  // namespace

CTlsClient::~CTlsClient() {
    SSL_free(m_ssl);  // with its two memory BIOs
    SSL_CTX_free(m_context);
}

bool CTlsClient::Fail(std::string text) {
    m_error = std::move(text);
    ERR_clear_error();
    return false;
}

bool CTlsClient::FailFromQueue(const char* fallback) {
    const unsigned long code = ERR_get_error();
    const char* reason = code != 0 ? ERR_reason_error_string(code) : nullptr;
    if (reason) return Fail(reason);
    if (code == 0) return Fail(fallback);
    char text[256];
    ERR_error_string_n(code, text, sizeof text);
    return Fail(text);
}

bool CTlsClient::Start(const std::string& host) {
    ERR_clear_error();
    if (host.empty()) return Fail("no host to check the certificate against");
    m_context = SSL_CTX_new(TLS_client_method());
    if (!m_context || SSL_CTX_set_min_proto_version(m_context, TLS1_2_VERSION) != 1 ||
        SSL_CTX_set_default_verify_paths(m_context) != 1) {
        return FailFromQueue("cannot set up TLS");
    }
    SSL_CTX_set_verify(m_context, SSL_VERIFY_PEER, nullptr);
    m_ssl = SSL_new(m_context);
    BIO* in = BIO_new(BIO_s_mem());
    BIO* out = BIO_new(BIO_s_mem());
    if (!m_ssl || !in || !out) {
        BIO_free(in);
        BIO_free(out);
        return FailFromQueue("cannot set up TLS");
    }
    SSL_set_bio(m_ssl, in, out);
    m_in = in;
    m_out = out;
    SSL_set_connect_state(m_ssl);
    bool named = false;
    if (IsAddressLiteral(host)) {
        named = X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(m_ssl), host.c_str()) == 1;
    } else {
        SSL_set_hostflags(m_ssl, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
        named = SSL_set_tlsext_host_name(m_ssl, host.c_str()) == 1 &&
                SSL_set1_host(m_ssl, host.c_str()) == 1;
    }
    return named || FailFromQueue("cannot check the certificate against this host");
}

CTlsClient::EStep CTlsClient::Handshake() {
    if (!m_ssl) return EStep::Failed;
    ERR_clear_error();
    const int result = SSL_do_handshake(m_ssl);
    if (result == 1) {
        if (!SSL_get0_peer_certificate(m_ssl)) {
            Fail("the server sent no certificate");
            return EStep::Failed;
        }
        m_established = true;
        return EStep::Done;
    }
    const int error = SSL_get_error(m_ssl, result);
    if (error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE) return EStep::Pending;
    const long verified = SSL_get_verify_result(m_ssl);
    if (verified != X509_V_OK) {
        Fail(X509_verify_cert_error_string(verified));
    } else {
        FailFromQueue("the handshake failed");
    }
    return EStep::Failed;
}

void CTlsClient::Feed(const void* data, std::size_t length) {
    if (m_in && length > 0) BIO_write(m_in, data, static_cast<int>(length));
}

std::string CTlsClient::TakeOutput() {
    std::string output;
    char buffer[4096];
    int count = 0;
    while (m_out && (count = BIO_read(m_out, buffer, sizeof buffer)) > 0) {
        output.append(buffer, static_cast<std::size_t>(count));
    }
    return output;
}

bool CTlsClient::Write(std::string_view plaintext) {
    if (!m_established) return Fail("no TLS session");
    if (plaintext.empty()) return true;
    ERR_clear_error();
    std::size_t written = 0;
    if (SSL_write_ex(m_ssl, plaintext.data(), plaintext.size(), &written) == 1 &&
        written == plaintext.size()) {
        return true;
    }
    return FailFromQueue("cannot write to the TLS session");
}

bool CTlsClient::Read(std::string& plaintext) {
    if (!m_established) return Fail("no TLS session");
    for (;;) {
        char buffer[16384];
        std::size_t count = 0;
        ERR_clear_error();
        if (SSL_read_ex(m_ssl, buffer, sizeof buffer, &count) == 1) {
            plaintext.append(buffer, count);
            continue;
        }
        const int error = SSL_get_error(m_ssl, 0);
        if (error == SSL_ERROR_WANT_READ) return true;
        if (error == SSL_ERROR_ZERO_RETURN) {
            m_closed = true;
            return true;
        }
        return FailFromQueue("cannot read from the TLS session");
    }
}

void CTlsClient::Shutdown() {
    if (!m_established) return;
    ERR_clear_error();
    SSL_shutdown(m_ssl);
    ERR_clear_error();
}

std::string CTlsClient::Protocol() const {
    return m_ssl ? SSL_get_version(m_ssl) : "";
}

}  // namespace platform
