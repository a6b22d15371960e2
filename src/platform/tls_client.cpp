#include "platform/tls_client.h"

#include <arpa/inet.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include "platform/loaded_library.h"

namespace platform {

namespace {

// The TLS library is loaded the first time a session starts, not with the program: most runs
// never speak TLS, and loading it (with its thousands of symbols) would be a good part of their
// start. It is the system's own library, so its updates apply as for any other program.
static_assert(OPENSSL_VERSION_MAJOR == 3, "the library loaded is libssl.so.3");
constexpr char kLibraryName[] = "libssl.so.3";

#define TARNWICK_TLS_FUNCTIONS(X)                                                               \
    X(BIO_free) X(BIO_new) X(BIO_read) X(BIO_s_mem) X(BIO_write) X(ERR_clear_error)              \
    X(ERR_error_string_n) X(ERR_get_error) X(ERR_reason_error_string) X(SSL_CTX_ctrl)            \
    X(SSL_CTX_free) X(SSL_CTX_new) X(SSL_CTX_set_default_verify_paths) X(SSL_CTX_set_verify)     \
    X(SSL_ctrl) X(SSL_do_handshake) X(SSL_free) X(SSL_get0_param) X(SSL_get0_peer_certificate)   \
    X(SSL_get_error) X(SSL_get_verify_result) X(SSL_get_version) X(SSL_new) X(SSL_read_ex)       \
    X(SSL_set1_host) X(SSL_set_bio) X(SSL_set_connect_state) X(SSL_set_hostflags)               \
    X(SSL_shutdown) X(SSL_write_ex) X(TLS_client_method) X(X509_VERIFY_PARAM_set1_ip_asc)         \
    X(X509_verify_cert_error_string)

struct CTlsLibrary {
    TARNWICK_TLS_FUNCTIONS(TARNWICK_LIBRARY_MEMBER)
};

// The library's functions; nullptr when it cannot be loaded (or lacks one of them).
const CTlsLibrary* TlsLibrary() {
    static const CTlsLibrary* const library = LoadLibraryFunctions<CTlsLibrary>(
        kLibraryName, [](void* handle, CTlsLibrary& functions) {
            return true TARNWICK_TLS_FUNCTIONS(TARNWICK_LIBRARY_FIND);
        });
    return library;
}

const CTlsLibrary& Tls() {
    return *TlsLibrary();  // Start refuses to go on without it; nothing else runs before
}

// The address the certificate's IP addresses are checked against when the host is one, "" for
// a name: a dotted address, or an IPv6 address with or without brackets. A zone index ("%eth0")
// names a link of this machine, not the server, and is left out.
std::string AddressLiteral(const std::string& host) {
    unsigned char address[16];
    if (inet_pton(AF_INET, host.c_str(), address) == 1) return host;
    std::string_view text = host;
    if (text.size() >= 2 && text.front() == '[' && text.back() == ']') {
        text = text.substr(1, text.size() - 2);
    }
    const std::string bare(text.substr(0, text.find('%')));
    return inet_pton(AF_INET6, bare.c_str(), address) == 1 ? bare : std::string();
}

}  // namespace

CTlsClient::~CTlsClient() {
    if (m_context == nullptr) return;  // nothing was made, perhaps not even the library loaded
    Tls().SSL_free(m_ssl);  // with its two memory BIOs
    Tls().SSL_CTX_free(m_context);
}

bool CTlsClient::Fail(std::string text) {
    m_error = std::move(text);
    if (TlsLibrary() != nullptr) Tls().ERR_clear_error();
    return false;
}

bool CTlsClient::FailFromQueue(const char* fallback) {
    const unsigned long code = Tls().ERR_get_error();
    const char* reason = code != 0 ? Tls().ERR_reason_error_string(code) : nullptr;
    if (reason) return Fail(reason);
    if (code == 0) return Fail(fallback);
    char text[256];
    Tls().ERR_error_string_n(code, text, sizeof text);
    return Fail(text);
}

bool CTlsClient::Start(const std::string& host) {
    if (TlsLibrary() == nullptr) {
        return Fail(std::string("the TLS library ") + kLibraryName + " cannot be loaded");
    }
    const CTlsLibrary& tls = Tls();
    tls.ERR_clear_error();
    if (host.empty()) return Fail("no host to check the certificate against");
    m_context = tls.SSL_CTX_new(tls.TLS_client_method());
    if (!m_context ||
        tls.SSL_CTX_ctrl(m_context, SSL_CTRL_SET_MIN_PROTO_VERSION, TLS1_2_VERSION, nullptr) != 1 ||
        tls.SSL_CTX_set_default_verify_paths(m_context) != 1) {
        return FailFromQueue("cannot set up TLS");
    }
    tls.SSL_CTX_set_verify(m_context, SSL_VERIFY_PEER, nullptr);
    m_ssl = tls.SSL_new(m_context);
    BIO* in = tls.BIO_new(tls.BIO_s_mem());
    BIO* out = tls.BIO_new(tls.BIO_s_mem());
    if (!m_ssl || !in || !out) {
        tls.BIO_free(in);
        tls.BIO_free(out);
        return FailFromQueue("cannot set up TLS");
    }
    tls.SSL_set_bio(m_ssl, in, out);
    m_in = in;
    m_out = out;
    tls.SSL_set_connect_state(m_ssl);
    bool named = false;
    const std::string address = AddressLiteral(host);
    if (!address.empty()) {
        named = tls.X509_VERIFY_PARAM_set1_ip_asc(tls.SSL_get0_param(m_ssl), address.c_str()) == 1;
    } else {
        tls.SSL_set_hostflags(m_ssl, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
        named = tls.SSL_ctrl(m_ssl, SSL_CTRL_SET_TLSEXT_HOSTNAME, TLSEXT_NAMETYPE_host_name,
                             const_cast<char*>(host.c_str())) == 1 &&
                tls.SSL_set1_host(m_ssl, host.c_str()) == 1;
    }
    return named || FailFromQueue("cannot check the certificate against this host");
}

CTlsClient::EStep CTlsClient::Handshake() {
    if (!m_ssl) return EStep::Failed;
    Tls().ERR_clear_error();
    const int result = Tls().SSL_do_handshake(m_ssl);
    if (result == 1) {
        if (!Tls().SSL_get0_peer_certificate(m_ssl)) {
            Fail("the server sent no certificate");
            return EStep::Failed;
        }
        m_established = true;
        return EStep::Done;
    }
    const int error = Tls().SSL_get_error(m_ssl, result);
    if (error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE) return EStep::Pending;
    const long verified = Tls().SSL_get_verify_result(m_ssl);
    if (verified != X509_V_OK) {
        Fail(Tls().X509_verify_cert_error_string(verified));
    } else {
        FailFromQueue("the handshake failed");
    }
    return EStep::Failed;
}

void CTlsClient::Feed(const void* data, std::size_t length) {
    if (m_in && length > 0) Tls().BIO_write(m_in, data, static_cast<int>(length));
}

std::string CTlsClient::TakeOutput() {
    std::string output;
    char buffer[4096];
    int count = 0;
    while (m_out && (count = Tls().BIO_read(m_out, buffer, sizeof buffer)) > 0) {
        output.append(buffer, static_cast<std::size_t>(count));
    }
    return output;
}

bool CTlsClient::Write(std::string_view plaintext) {
    if (!m_established) return Fail("no TLS session");
    if (plaintext.empty()) return true;
    Tls().ERR_clear_error();
    std::size_t written = 0;
    if (Tls().SSL_write_ex(m_ssl, plaintext.data(), plaintext.size(), &written) == 1 &&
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
        Tls().ERR_clear_error();
        if (Tls().SSL_read_ex(m_ssl, buffer, sizeof buffer, &count) == 1) {
            plaintext.append(buffer, count);
            continue;
        }
        const int error = Tls().SSL_get_error(m_ssl, 0);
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
    Tls().ERR_clear_error();
    Tls().SSL_shutdown(m_ssl);
    Tls().ERR_clear_error();
}

std::string CTlsClient::Protocol() const {
    return m_ssl ? Tls().SSL_get_version(m_ssl) : "";
}

}  // namespace platform
