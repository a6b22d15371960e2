/*
 * Sends a megabyte of plaintext through the transport to a real TLS server that at first does not
 * read, and checks that the ciphertext left over goes out on later write notifications. The server
 * runs on its own thread and stops at a gate between the handshake and the first read. On the
 * test's side the event loop passes socket notifications to a window handler, which calls the
 * transport and sets the flags the test waits on. The server's results may be read only after its
 * thread is joined.
 */
#include "platform/socket_transport.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <thread>

#include "platform/event_loop.h"
#include "platform/test_recorder.h"
#include "platform/test_scripted_server.h"
#include "platform/test_support.h"
#include "platform/test_tls_server.h"

using namespace platform;
using namespace tlstest;

namespace {

constexpr UINT kSelectMessage = WM_APP + 1;

// A TLS server for one connection on a real socket with a small receive buffer: it ends the
// handshake, reads nothing until the gate opens, then reads the bytes it expects, answers and
// reads on until the client closes the session. Every wait is bounded.
class CSlowTlsServer {
public:
    CSlowTlsServer(const CIdentity& identity, std::size_t expected) {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // Set on the listener before any client connects, because an accepted socket inherits the
        // buffer size and the TCP window follows from it.
        const int small = 4096;
        ::setsockopt(m_listener, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        sockaddr_in address = MakeAddress("127.0.0.1", 0);
        ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(m_listener, 1);
        // The bind asked for port 0, so the port the system chose has to be read back.
        socklen_t length = sizeof address;
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        m_context = SSL_CTX_new(TLS_server_method());
        SSL_CTX_use_certificate(m_context, identity.certificate.get());
        SSL_CTX_use_PrivateKey(m_context, identity.key.get());
        // Started last, since the thread uses the listener and the context at once.
        m_thread = std::thread([this, expected] { Serve(expected); });
    }
    ~CSlowTlsServer() {
        // The thread must have ended before the listener and the context it uses are released.
        Join();
        ::close(m_listener);
        SSL_CTX_free(m_context);
    }

    // Opens the gate first, so a test that stopped early does not wait out the gate's limit. The
    // joinable check lets the destructor call this again after the test has.
    void Join() {
        gate.Open();
        if (m_thread.joinable()) m_thread.join();
    }

    std::uint16_t port = 0;
    CGate gate;
    std::string received;  // read them after Join()
    bool closedCleanly = false;

private:
    void Serve(std::size_t expected) {
        pollfd waiting{m_listener, POLLIN, 0};
        if (::poll(&waiting, 1, 5000) != 1) return;
        const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        // Makes a stalled SSL_read or SSL_write fail after five seconds, so that Join returns.
        const timeval limit{5, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
        SSL* ssl = SSL_new(m_context);
        SSL_set_fd(ssl, fd);
        if (SSL_accept(ssl) == 1 && gate.Wait()) {
            char buffer[16384];
            int count = 0;
            while (received.size() < expected &&
                   (count = SSL_read(ssl, buffer, sizeof buffer)) > 0) {
                received.append(buffer, static_cast<std::size_t>(count));
            }
            SSL_write(ssl, "+OK all here\r\n", 14);
            count = SSL_read(ssl, buffer, sizeof buffer);
            // ZERO_RETURN means that the client's close_notify arrived; a bare TCP close or a
            // timeout gives another error.
            closedCleanly = count == 0 && SSL_get_error(ssl, count) == SSL_ERROR_ZERO_RETURN;
        }
        SSL_free(ssl);
        ::close(fd);
    }

    int m_listener = -1;
    SSL_CTX* m_context = nullptr;
    std::thread m_thread;
};

// The transport on the socket layer's own socket, driven by its notifications as the mail
// checker drives it.
TEST(SocketTransport, CiphertextTheSocketDoesNotTakeWaitsForTheNextWrite) {
    CTempFolder folder("mail_transport_");
    const CIdentity ca = MakeIdentity("Test CA");
    const CIdentity identity = MakeIdentity("pop", &ca, "IP:127.0.0.1");
    WriteWholeFile(folder.Path() + "/ca.pem", Pem(ca));
    // OpenSSL's default trust locations now lead to the test CA, which signed the server's
    // certificate; its IP name matches the host given to StartTls.
    CScopedEnv certFile("SSL_CERT_FILE", (folder.Path() + "/ca.pem").c_str());
    CScopedEnv certDir("SSL_CERT_DIR", folder.Path().c_str());
    std::string command(1 << 20, '\0');
    // The 26-letter pattern does not line up with power-of-two blocks: offset 4096 holds 'o' (4096
    // % 26 = 14) where offset 0 holds 'a', so a lost or repeated block shows.
    for (std::size_t i = 0; i < command.size(); ++i) command[i] = static_cast<char>('a' + i % 26);
    CSlowTlsServer server(identity, command.size());

    CEventLoop loop;
    CTestRecorder window(loop);
    CSocketLayer& sockets = loop.Sockets();
    CSocketTransport transport(sockets);
    const SOCKET socket = sockets.Socket(AF_INET, SOCK_STREAM, 0);
    const int small = 4096;
    sockets.SetSockOpt(socket, SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
    transport.Attach(socket);
    std::string reply;
    bool established = false, failed = false;
    int writes = 0;
    window.onMessage = [&](UINT message, WPARAM, LPARAM info) {
        if (message != kSelectMessage) return;
        switch (SelectEvent(info)) {
            case FD_CONNECT:
                // The |= keeps an earlier failure and still makes the call each time.
                failed |= !transport.StartTls("127.0.0.1");
                break;
            case FD_READ:
                if (transport.Handshaking()) {
                    const CTlsClient::EStep step = transport.ContinueHandshake();
                    failed |= step == CTlsClient::EStep::Failed;
                    // Done also ends Handshaking(), so later reads take the other branch and
                    // cannot reset this flag.
                    established = step == CTlsClient::EStep::Done;
                } else {
                    // Both SOCKET_ERROR and kTlsError are negative; a count of 0 is no failure.
                    failed |= transport.Receive(reply, 1000) < 0;
                }
                break;
            case FD_WRITE:
                ++writes;
                failed |= !transport.Flush();
                break;
        }
    };
    sockets.AsyncSelect(socket, window.Handle(), kSelectMessage,
                        FD_READ | FD_WRITE | FD_CONNECT | FD_CLOSE);
    const sockaddr_in to = MakeAddress("127.0.0.1", server.port);
    sockets.Connect(socket, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    ASSERT_TRUE(RunUntil(
        loop, [&] { return established || failed; }, std::chrono::seconds(5)));
    ASSERT_FALSE(failed) << transport.Error();
    EXPECT_EQ(transport.Protocol(), "TLSv1.3");

    // Taken whole, though the socket takes only a little of its ciphertext now.
    EXPECT_EQ(transport.Send(command), static_cast<int>(command.size()));
    // The loop has not run since Send, so a higher count later can only come from notifications
    // handled after it.
    const int writesBefore = writes;
    server.gate.Open();
    ASSERT_TRUE(RunUntil(
        loop, [&] { return reply.find('\n') != std::string::npos || failed; },
        std::chrono::seconds(10)));
    EXPECT_FALSE(failed) << transport.Error();
    EXPECT_GT(writes, writesBefore);  // the rest went at the FD_WRITEs that followed
    EXPECT_EQ(reply, "+OK all here\r\n");

    // Must come before CloseSocket, as the closing message still needs the open socket.
    transport.Detach();  // the session's closing message goes out
    sockets.CloseSocket(socket);
    server.Join();
    EXPECT_EQ(server.received.size(), command.size());
    EXPECT_TRUE(server.received == command);
    EXPECT_TRUE(server.closedCleanly);
}

}  // namespace
