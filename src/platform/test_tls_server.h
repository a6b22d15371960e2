// Test aid: certificates made on the spot (a CA and server certificates it signs, EC keys) and
// the server side of a TLS session on memory buffers, to meet CTlsClient without a socket.
#pragma once

#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <memory>
#include <string>

namespace tlstest {

using CKey = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using CCertificate = std::unique_ptr<X509, decltype(&X509_free)>;

struct CIdentity {
    CKey key{nullptr, EVP_PKEY_free};
    CCertificate certificate{nullptr, X509_free};
};

// A CA (no issuer) or a server certificate signed by the issuer with the subject alternative
// names given, e.g. "DNS:pop.example.test,IP:127.0.0.9".
inline CIdentity MakeIdentity(const std::string& commonName, const CIdentity* issuer = nullptr,
                              const std::string& altNames = "") {
    static long serial = 1;
    CIdentity identity;
    identity.key.reset(EVP_EC_gen("P-256"));
    identity.certificate.reset(X509_new());
    X509* certificate = identity.certificate.get();
    X509_set_version(certificate, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), serial++);
    X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate), 86400);
    X509_set_pubkey(certificate, identity.key.get());
    X509_NAME* subject = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1,
                               0);
    X509* signer = issuer ? issuer->certificate.get() : certificate;
    X509_set_issuer_name(certificate, X509_get_subject_name(signer));
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, signer, certificate, nullptr, nullptr, 0);
    auto add = [&](int nid, const std::string& value) {
        X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
        X509_add_ext(certificate, extension, -1);
        X509_EXTENSION_free(extension);
    };
    if (!issuer) {
        add(NID_basic_constraints, "critical,CA:TRUE");
        add(NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        add(NID_basic_constraints, "CA:FALSE");
        add(NID_ext_key_usage, "serverAuth");
        if (!altNames.empty()) add(NID_subject_alt_name, altNames);
    }
    X509_sign(certificate, issuer ? issuer->key.get() : identity.key.get(), EVP_sha256());
    return identity;
}

inline std::string Pem(const CIdentity& identity) {
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, identity.certificate.get());
    char* data = nullptr;
    const long length = BIO_get_mem_data(bio, &data);
    std::string text(data, static_cast<std::size_t>(length));
    BIO_free(bio);
    return text;
}

// The server side of one session; maxVersion limits the protocol (0: no limit).
class CTlsTestServer {
public:
    explicit CTlsTestServer(const CIdentity& identity, int maxVersion = 0) {
        m_context = SSL_CTX_new(TLS_server_method());
        if (maxVersion != 0) {
            SSL_CTX_set_security_level(m_context, 0);  // lets the old versions be offered
            SSL_CTX_set_min_proto_version(m_context, 0);
            SSL_CTX_set_max_proto_version(m_context, maxVersion);
        }
        SSL_CTX_use_certificate(m_context, identity.certificate.get());
        SSL_CTX_use_PrivateKey(m_context, identity.key.get());
        m_ssl = SSL_new(m_context);
        m_in = BIO_new(BIO_s_mem());
        m_out = BIO_new(BIO_s_mem());
        SSL_set_bio(m_ssl, m_in, m_out);
        SSL_set_accept_state(m_ssl);
    }
    ~CTlsTestServer() {
        SSL_free(m_ssl);
        SSL_CTX_free(m_context);
    }
    CTlsTestServer(const CTlsTestServer&) = delete;
    CTlsTestServer& operator=(const CTlsTestServer&) = delete;

    void Feed(const std::string& bytes) {
        if (!bytes.empty()) BIO_write(m_in, bytes.data(), static_cast<int>(bytes.size()));
        if (!SSL_is_init_finished(m_ssl)) SSL_do_handshake(m_ssl);
    }
    std::string TakeOutput() {
        return ReadAll([this](char* buffer, int size) { return BIO_read(m_out, buffer, size); });
    }
    void Write(const std::string& text) { SSL_write(m_ssl, text.data(), int(text.size())); }
    std::string Read() {
        return ReadAll([this](char* buffer, int size) { return SSL_read(m_ssl, buffer, size); });
    }
    bool Finished() const { return SSL_is_init_finished(m_ssl); }
    // The server name the client sent; "" for none.
    std::string ServerName() const {
        const char* name = SSL_get_servername(m_ssl, TLSEXT_NAMETYPE_host_name);
        return name ? name : "";
    }
    void Shutdown() { SSL_shutdown(m_ssl); }

private:
    // What read(buffer, size) gives until it gives nothing.
    template <typename TRead>
    static std::string ReadAll(TRead read) {
        std::string text;
        char buffer[4096];
        int count = 0;
        while ((count = read(buffer, sizeof buffer)) > 0) text.append(buffer, count);
        return text;
    }

    // Owned and freed by the destructor; the two BIOs belong to m_ssl.
    SSL_CTX* m_context = nullptr;
    SSL* m_ssl = nullptr;
    BIO* m_in = nullptr;
    BIO* m_out = nullptr;
};

}  // namespace tlstest
