#include "platform/tls_client.h"

#include <gtest/gtest.h>

#include "platform/test_support.h"
#include "platform/test_tls_server.h"

using platform::CTlsClient;
using EStep = platform::CTlsClient::EStep;
using namespace tlstest;

namespace {

// A CA of the test's own as the whole trust store, and a server certificate it signed.
class TlsClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(m_folder.Path().empty());
        platform::WriteWholeFile(m_caFile, Pem(m_ca));
        platform::WriteWholeFile(m_otherCaFile, Pem(m_otherCa));
    }

    // Passes the messages between the two until the client's handshake ends, then hands the
    // client's last flight to the server.
    static EStep Handshake(CTlsClient& client, CTlsTestServer& server) {
        EStep step = client.Handshake();
        for (int round = 0; step == EStep::Pending && round < 10; ++round) {
            server.Feed(client.TakeOutput());
            const std::string reply = server.TakeOutput();
            client.Feed(reply.data(), reply.size());
            step = client.Handshake();
        }
        server.Feed(client.TakeOutput());
        return step;
    }

    EStep Connect(CTlsClient& client, const std::string& host, CTlsTestServer& server) {
        if (!client.Start(host)) return EStep::Failed;
        return Handshake(client, server);
    }

    platform::CTempFolder m_folder{"tls_client_"};
    const std::string m_caFile = m_folder.Path() + "/ca.pem";
    const std::string m_otherCaFile = m_folder.Path() + "/other-ca.pem";
    platform::CScopedEnv m_certFile{"SSL_CERT_FILE", m_caFile.c_str()};
    platform::CScopedEnv m_certDir{"SSL_CERT_DIR", m_folder.Path().c_str()};
    CIdentity m_ca = MakeIdentity("Test CA");
    CIdentity m_otherCa = MakeIdentity("Other CA");
    CIdentity m_server = MakeIdentity("pop.example.test", &m_ca, "DNS:pop.example.test");
};

TEST_F(TlsClientTest, HandshakeAndRoundTripBothWays) {
    CTlsTestServer server(m_server);
    CTlsClient client;
    ASSERT_EQ(Connect(client, "pop.example.test", server), EStep::Done) << client.Error();
    EXPECT_TRUE(client.Established());
    EXPECT_TRUE(server.Finished());
    EXPECT_EQ(server.ServerName(), "pop.example.test");
    EXPECT_EQ(client.Protocol(), "TLSv1.3");

    server.Write("+OK ready\r\n");
    std::string text;
    const std::string greeting = server.TakeOutput();
    // Ciphertext may come in pieces of any size: a record split in two gives nothing at first.
    client.Feed(greeting.data(), 7);
    ASSERT_TRUE(client.Read(text)) << client.Error();
    client.Feed(greeting.data() + 7, greeting.size() - 7);
    ASSERT_TRUE(client.Read(text)) << client.Error();
    EXPECT_EQ(text, "+OK ready\r\n");

    ASSERT_TRUE(client.Write("USER alice\r\n"));
    ASSERT_TRUE(client.Write("PASS wonder\r\n"));
    const std::string sent = client.TakeOutput();
    EXPECT_EQ(sent.find("alice"), std::string::npos);  // nothing in the clear
    server.Feed(sent);
    EXPECT_EQ(server.Read(), "USER alice\r\nPASS wonder\r\n");

    // The server's closing of the session is no failure.
    server.Shutdown();
    const std::string closing = server.TakeOutput();
    client.Feed(closing.data(), closing.size());
    text.clear();
    EXPECT_TRUE(client.Read(text));
    EXPECT_TRUE(client.Closed());
    EXPECT_EQ(text, "");
}

TEST_F(TlsClientTest, TlsOneTwoServerIsAcceptedOlderIsRefused) {
    {
        CTlsTestServer server(m_server, TLS1_2_VERSION);
        CTlsClient client;
        ASSERT_EQ(Connect(client, "pop.example.test", server), EStep::Done) << client.Error();
        EXPECT_EQ(client.Protocol(), "TLSv1.2");
    }
    CTlsTestServer server(m_server, TLS1_1_VERSION);
    CTlsClient client;
    EXPECT_EQ(Connect(client, "pop.example.test", server), EStep::Failed);
    EXPECT_NE(client.Error(), "") << client.Error();
}

TEST_F(TlsClientTest, CertificateChecksRefuseTheWrongPeer) {
    const CIdentity byOtherCa =
        MakeIdentity("pop.example.test", &m_otherCa, "DNS:pop.example.test");
    const CIdentity byAddress = MakeIdentity("pop", &m_ca, "DNS:pop.example.test,IP:127.0.0.9");
    const CIdentity byIPv6 = MakeIdentity("pop", &m_ca, "DNS:pop.example.test,IP:fd00:77::9");
    struct {
        const char* what;
        const CIdentity& identity;
        std::string host;
        EStep expected;
        std::string error;
    } cases[] = {
        {"unknown CA", byOtherCa, "pop.example.test", EStep::Failed,
         "unable to get local issuer certificate"},
        {"name not in the certificate", m_server, "other.example.test", EStep::Failed,
         "hostname mismatch"},
        {"name of which the certificate holds only a part", m_server, "example.test", EStep::Failed,
         "hostname mismatch"},
        {"address in the certificate", byAddress, "127.0.0.9", EStep::Done, ""},
        {"address not in the certificate", byAddress, "127.0.0.8", EStep::Failed,
         "IP address mismatch"},
        {"address against names only", m_server, "127.0.0.9", EStep::Failed, "IP address mismatch"},
        {"name of the certificate with its address", byAddress, "pop.example.test", EStep::Done,
         ""},
        {"IPv6 address in the certificate", byIPv6, "fd00:77::9", EStep::Done, ""},
        {"the same in another spelling", byIPv6, "fd00:77:0::0:9", EStep::Done, ""},
        {"IPv6 address in brackets", byIPv6, "[fd00:77::9]", EStep::Done, ""},
        {"IPv6 address with a zone index", byIPv6, "fd00:77::9%lo", EStep::Done, ""},
        {"IPv6 address not in the certificate", byIPv6, "fd00:77::8", EStep::Failed,
         "IP address mismatch"},
        {"IPv6 address against an IPv4 one", byAddress, "::ffff:127.0.0.9", EStep::Failed,
         "IP address mismatch"},
    };
    for (const auto& c : cases) {
        CTlsTestServer server(c.identity);
        CTlsClient client;
        EXPECT_EQ(Connect(client, c.host, server), c.expected) << c.what;
        EXPECT_EQ(client.Error(), c.error) << c.what;
        EXPECT_EQ(client.Established(), c.expected == EStep::Done) << c.what;
        // A name goes to the server; an address does not.
        if (c.expected == EStep::Done) {
            const bool address = c.host == "127.0.0.9" || c.host.find(':') != std::string::npos;
            EXPECT_EQ(server.ServerName(), address ? "" : c.host) << c.what;
        }
    }
}

TEST_F(TlsClientTest, TheSystemStoreNamedByTheEnvironmentDecides) {
    platform::CScopedEnv otherStore("SSL_CERT_FILE", m_otherCaFile.c_str());
    CTlsTestServer server(m_server);
    CTlsClient client;
    EXPECT_EQ(Connect(client, "pop.example.test", server), EStep::Failed);
    EXPECT_EQ(client.Error(), "unable to get local issuer certificate");
}

TEST_F(TlsClientTest, GarbageInsteadOfAServerHelloEndsWithAFailureText) {
    for (const std::string& reply :
         {std::string("+OK POP3 server ready\r\n"), std::string(20000, '\x16'),
          std::string("HTTP/1.1 400 Bad Request\r\n\r\n")}) {
        CTlsClient client;
        ASSERT_TRUE(client.Start("pop.example.test"));
        ASSERT_EQ(client.Handshake(), EStep::Pending);
        EXPECT_FALSE(client.TakeOutput().empty());  // the client's hello
        client.Feed(reply.data(), reply.size());
        EXPECT_EQ(client.Handshake(), EStep::Failed) << reply.substr(0, 10);
        EXPECT_EQ(client.Error().find('\n'), std::string::npos);
        EXPECT_FALSE(client.Established());
        std::string text;
        EXPECT_FALSE(client.Read(text));  // nothing to read from a session that never began
        EXPECT_FALSE(client.Write("USER alice\r\n"));
    }
}

TEST(TlsClient, AnEmptyHostIsRefused) {
    CTlsClient client;
    EXPECT_FALSE(client.Start(""));
    EXPECT_EQ(client.Error(), "no host to check the certificate against");
    EXPECT_EQ(client.Handshake(), EStep::Failed);
}

}  // namespace
