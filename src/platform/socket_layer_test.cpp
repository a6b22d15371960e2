/*
 * These tests drive the socket layer over real loopback sockets: each runs the event loop until a
 * recorder window has seen the awaited notification, then checks order, count and error codes. For
 * streams the far end is a plain kernel socket taken from a listener, so the test itself decides
 * when data, a close or a reset arrives. Tests that expect silence keep the loop running for 30 to
 * 100 ms, since a stray notification could otherwise go unseen.
 */
#include "platform/socket_layer.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/socket_errors.h"
#include "platform/test_recorder.h"

namespace platform {
namespace {

// WM_APP and up is the range for an application's own messages, so this number cannot collide with
// a system message.
constexpr UINT kSelect = WM_APP + 1;
constexpr long kAllEvents = FD_READ | FD_WRITE | FD_CONNECT | FD_CLOSE;

// Takes the port in host byte order. Port 0 makes a following bind let the kernel choose one,
// which getsockname then tells.
sockaddr_in Loopback(std::uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    return address;
}

// A plain listening socket on 127.0.0.1 with a port of the kernel's choice.
struct CListener {
    // From the listen on, the kernel completes incoming connects into the backlog by itself, so a
    // client can be connected, and even be sent data, before its side runs the loop.
    CListener() {
        fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address = Loopback(0);
        ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(fd, 4);
        // The length is read as well as written by getsockname: it must hold the room available
        // before the call.
        socklen_t length = sizeof address;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
    }
    ~CListener() { ::close(fd); }
    // Waits until a connection is queued, so the connect must have been started before. The caller
    // owns the returned descriptor and closes it; the listener's destructor does not.
    int Accept() { return ::accept(fd, nullptr, nullptr); }
    int fd;
    std::uint16_t port;
};

// Fixture with a loop, its socket layer and one recorder window. The helpers read the window's
// record afresh at each call, so they can serve as conditions for RunUntil while messages are
// still coming in.
class SocketLayerTest : public ::testing::Test {
protected:
    std::vector<long> Events() const {
        std::vector<long> events;
        for (const CReceived& r : window.received) events.push_back(SelectEvent(r.lParam));
        return events;
    }
    bool Saw(long event) const {
        for (long e : Events()) {
            if (e == event) return true;
        }
        return false;
    }
    long Count(long event) const {
        std::vector<long> events = Events();
        return std::count(events.begin(), events.end(), event);
    }
    // Gives the error of the first such event. The -1 for an event that never came differs from 0,
    // so a missing FD_CLOSE cannot pass for an orderly one.
    int ErrorOf(long event) const {
        for (const CReceived& r : window.received) {
            if (SelectEvent(r.lParam) == event) return SelectError(r.lParam);
        }
        return -1;
    }
    // Selects the events before connecting, so that the result of the connect already has a window
    // to go to. The socket does not wait, hence even a loopback connect must report 10035 here;
    // its outcome comes later as FD_CONNECT. The test closes the returned socket.
    SOCKET ConnectTo(std::uint16_t port) {
        SOCKET s = sockets.Socket(AF_INET, SOCK_STREAM, 0);
        EXPECT_EQ(sockets.AsyncSelect(s, window.Handle(), kSelect, kAllEvents), 0);
        sockaddr_in address = Loopback(port);
        EXPECT_EQ(sockets.Connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address),
                  SOCKET_ERROR);
        EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
        return s;
    }

    // The order of these members matters: the layer belongs to the loop and the window is built on
    // it, so the loop must be made first and destroyed last.
    CEventLoop loop;
    CSocketLayer& sockets = loop.Sockets();
    CTestRecorder window{loop};
};

TEST_F(SocketLayerTest, RefusedConnectIsToldAsFdConnectWithError10061) {
    std::uint16_t port;
    {
        // Leaving this scope closes the listener, which leaves a port number that was valid a
        // moment ago and where nobody listens now.
        CListener closedAgain;
        port = closedAgain.port;
    }
    SOCKET s = ConnectTo(port);
    ASSERT_TRUE(RunUntil(loop, [&] { return Saw(FD_CONNECT); }));
    EXPECT_EQ(ErrorOf(FD_CONNECT), WSAECONNREFUSED);
    RunFor(loop, std::chrono::milliseconds(50));
    EXPECT_EQ(Events(), std::vector<long>{FD_CONNECT});  // no FD_WRITE or FD_CLOSE after it
    // wParam carries the socket, by which a window serving several sockets tells them apart.
    EXPECT_EQ(window.received[0].wParam, static_cast<WPARAM>(s));
    sockets.CloseSocket(s);
}

TEST_F(SocketLayerTest, AcceptedThenClosedGivesConnectWriteReadClose) {
    CListener listener;
    SOCKET s = ConnectTo(listener.port);
    int peer = listener.Accept();
    ASSERT_GE(peer, 0);
    // FD_WRITE must be in before the peer sends; otherwise FD_READ could overtake it and the
    // expected order would not be fixed.
    ASSERT_TRUE(RunUntil(loop, [&] { return Saw(FD_WRITE); }));
    ASSERT_EQ(::send(peer, "hello", 5, 0), 5);
    ::close(peer);
    std::string data;
    // The loop has not run since the send, so installing the handler only now misses no FD_READ.
    window.onMessage = [&](UINT, WPARAM, LPARAM lParam) {
        if (SelectEvent(lParam) != FD_READ) return;
        char buffer[2];
        int n = sockets.Recv(s, buffer, sizeof buffer);  // small reads: FD_READ comes again
        if (n > 0) data.append(buffer, n);
    };
    ASSERT_TRUE(RunUntil(loop, [&] { return Saw(FD_CLOSE); }));
    EXPECT_EQ(data, "hello");
    EXPECT_EQ(ErrorOf(FD_CLOSE), 0);
    // Five bytes read two at a time take three receives, "he", "ll" and "o". The first two leave
    // data waiting and so bring another FD_READ each; the close is told only after the last.
    std::vector<long> expected{FD_CONNECT, FD_WRITE, FD_READ, FD_READ, FD_READ, FD_CLOSE};
    EXPECT_EQ(Events(), expected);
    RunFor(loop, std::chrono::milliseconds(50));
    EXPECT_EQ(Events().size(), expected.size());  // FD_CLOSE only once
    sockets.CloseSocket(s);
}

TEST_F(SocketLayerTest, GetSockNameTellsTheLocalEndOfAConnection) {
    CListener listener;
    SOCKET s = ConnectTo(listener.port);
    ASSERT_TRUE(RunUntil(loop, [&] { return Saw(FD_CONNECT); }));
    sockaddr_in local{};
    socklen_t length = sizeof local;
    ASSERT_EQ(sockets.GetSockName(s, reinterpret_cast<sockaddr*>(&local), &length), 0);
    EXPECT_EQ(local.sin_addr.s_addr, htonl(INADDR_LOOPBACK));
    EXPECT_NE(ntohs(local.sin_port), 0);
    // The client end has a port of its own, so getting the listener's port would mean that the
    // remote address was returned.
    EXPECT_NE(ntohs(local.sin_port), listener.port);
    sockets.CloseSocket(s);
    // Once closed, the socket is unknown to the layer, which the error code has to say.
    EXPECT_EQ(sockets.GetSockName(s, reinterpret_cast<sockaddr*>(&local), &length), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
}

TEST_F(SocketLayerTest, FdReadIsNotRepeatedWithoutAReceive) {
    CListener listener;
    SOCKET s = ConnectTo(listener.port);
    int peer = listener.Accept();
    ASSERT_TRUE(RunUntil(loop, [&] { return Saw(FD_WRITE); }));
    ::send(peer, "x", 1, 0);
    ASSERT_TRUE(RunUntil(loop, [&] { return Saw(FD_READ); }));
    ::send(peer, "y", 1, 0);
    // "y" arrives while "x" is still unread. The count must stay at 1, because only a receive
    // allows the next FD_READ.
    RunFor(loop, std::chrono::milliseconds(50));
    EXPECT_EQ(Count(FD_READ), 1);
    char buffer[1];
    EXPECT_EQ(sockets.Recv(s, buffer, 1), 1);
    // The receive took just one byte, so "y" is still waiting and is now told without the peer
    // sending anything more.
    ASSERT_TRUE(RunUntil(loop, [&] { return Count(FD_READ) == 2; }));
    ::close(peer);
    sockets.CloseSocket(s);
}

TEST_F(SocketLayerTest, SendThatWouldBlockBringsOneMoreFdWrite) {
    CListener listener;
    SOCKET s = ConnectTo(listener.port);
    int peer = listener.Accept();
    ASSERT_TRUE(RunUntil(loop, [&] { return Saw(FD_WRITE); }));
    std::string chunk(65536, 'a');
    // The peer reads nothing, so the buffers of both ends fill up. The bound stops the loop after
    // 10000 chunks of 65536 bytes, about 655 MB, should a send never have to wait.
    int rounds = 0;
    while (sockets.Send(s, chunk.data(), chunk.size()) != SOCKET_ERROR && rounds < 10000) ++rounds;
    ASSERT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
    RunFor(loop, std::chrono::milliseconds(30));
    // The buffers are still full: the failed send has made another FD_WRITE due, but it may not
    // come before there is room.
    EXPECT_EQ(Count(FD_WRITE), 1);
    char sink[65536];
    // Emptying the peer's side makes room for the sender again. MSG_DONTWAIT ends the loop when
    // nothing is left, where this blocking socket would otherwise wait.
    while (::recv(peer, sink, sizeof sink, MSG_DONTWAIT) > 0) {
    }
    ASSERT_TRUE(RunUntil(loop, [&] { return Count(FD_WRITE) == 2; }));
    RunFor(loop, std::chrono::milliseconds(30));
    EXPECT_EQ(Count(FD_WRITE), 2);
    ::close(peer);
    sockets.CloseSocket(s);
}

TEST_F(SocketLayerTest, ResetByPeerIsFdCloseWith10054) {
    CListener listener;
    SOCKET s = ConnectTo(listener.port);
    int peer = listener.Accept();
    ASSERT_TRUE(RunUntil(loop, [&] { return Saw(FD_WRITE); }));
    // Lingering switched on with a time of zero makes the close send a reset instead of an orderly
    // end.
    linger abort{1, 0};
    ::setsockopt(peer, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    ::close(peer);
    ASSERT_TRUE(RunUntil(loop, [&] { return Saw(FD_CLOSE); }));
    EXPECT_EQ(ErrorOf(FD_CLOSE), WSAECONNRESET);
    sockets.CloseSocket(s);
}

TEST_F(SocketLayerTest, NothingIsToldForAClosedSocket) {
    CListener listener;
    SOCKET s = ConnectTo(listener.port);
    int peer = listener.Accept();
    ::send(peer, "data", 4, 0);
    // The loop has not run since the connect, so its result, the writability and the four bytes
    // are all still untold when the socket closes. None of them may reach the window afterwards.
    EXPECT_EQ(sockets.CloseSocket(s), 0);
    RunFor(loop, std::chrono::milliseconds(50));
    EXPECT_TRUE(window.received.empty());
    EXPECT_EQ(sockets.CloseSocket(s), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
    ::close(peer);
}

TEST_F(SocketLayerTest, DatagramSocketIsWritableAtOnceAndReadsEachDatagram) {
    SOCKET s = sockets.Socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in self = Loopback(0);
    // The layer has no bind of its own; a SOCKET is the plain descriptor, so the system call works
    // on it directly.
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&self), sizeof self), 0);
    socklen_t length = sizeof self;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&self), &length);
    ASSERT_EQ(sockets.AsyncSelect(s, window.Handle(), kSelect, FD_READ | FD_WRITE), 0);
    ASSERT_TRUE(RunUntil(loop, [&] { return Saw(FD_WRITE); }));
    // Both datagrams are queued before the first receive. Each receive takes exactly one, so "one"
    // and "two" must stay separate and the second needs its own FD_READ.
    for (const char* text : {"one", "two"}) {
        ASSERT_EQ(sockets.SendTo(s, text, 3, 0, reinterpret_cast<sockaddr*>(&self), sizeof self),
                  3);
    }
    std::vector<std::string> datagrams;
    window.onMessage = [&](UINT, WPARAM, LPARAM lParam) {
        if (SelectEvent(lParam) != FD_READ) return;
        char buffer[16];
        int n = sockets.RecvFrom(s, buffer, sizeof buffer, 0, nullptr, nullptr);
        if (n > 0) datagrams.emplace_back(buffer, n);
    };
    ASSERT_TRUE(RunUntil(loop, [&] { return datagrams.size() == 2; }));
    EXPECT_EQ(datagrams, (std::vector<std::string>{"one", "two"}));
    sockets.CloseSocket(s);
}

// A handler that does not receive at once but runs the loop itself (a message box does): its
// datagram is not told again meanwhile, and the loop waits instead of waking for it over and
// over; the receive after it brings the next FD_READ.
TEST_F(SocketLayerTest, AHandlerThatRunsTheLoopBeforeItReceivesIsNotToldAgain) {
    SOCKET s = sockets.Socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in self = Loopback(0);
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&self), sizeof self), 0);
    socklen_t length = sizeof self;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&self), &length);
    ASSERT_EQ(sockets.AsyncSelect(s, window.Handle(), kSelect, FD_READ), 0);
    int reads = 0, nestedTurns = 0;
    window.onMessage = [&](UINT, WPARAM, LPARAM lParam) {
        // The short circuit counts only FD_READ. The second one returns without receiving, as its
        // arrival is all the test waits for.
        if (SelectEvent(lParam) != FD_READ || ++reads > 1) return;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(50);
        while (std::chrono::steady_clock::now() < end) {
            loop.RunOnce(5);
            ++nestedTurns;
        }
        char buffer[16];
        EXPECT_EQ(sockets.RecvFrom(s, buffer, sizeof buffer, 0, nullptr, nullptr), 3);
    };
    // The first datagram is for the delayed receive; the second is left waiting, so that this
    // receive has something to announce.
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(sockets.SendTo(s, "one", 3, 0, reinterpret_cast<sockaddr*>(&self), sizeof self),
                  3);
    }
    ASSERT_TRUE(RunUntil(loop, [&] { return reads == 2; }));
    EXPECT_LT(nestedTurns, 40);  // about ten turns of 5 ms; a loop woken for nothing makes thousands
    sockets.CloseSocket(s);
}

// A port where nothing listens answers a datagram with a port unreachable: the next receive
// fails with the connection reset, once, and nothing more is told until a datagram comes.
TEST_F(SocketLayerTest, PortUnreachableIsTheNextReceiveFailingWith10054) {
    // Binding and closing a socket finds a port that nobody uses.
    const int closed = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in nobody = Loopback(0);
    ASSERT_EQ(::bind(closed, reinterpret_cast<sockaddr*>(&nobody), sizeof nobody), 0);
    socklen_t length = sizeof nobody;
    ::getsockname(closed, reinterpret_cast<sockaddr*>(&nobody), &length);
    ::close(closed);

    SOCKET s = sockets.Socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_EQ(sockets.AsyncSelect(s, window.Handle(), kSelect, FD_READ | FD_WRITE), 0);
    std::vector<int> results;
    window.onMessage = [&](UINT, WPARAM, LPARAM lParam) {
        if (SelectEvent(lParam) != FD_READ) return;
        char buffer[16];
        const int n = sockets.RecvFrom(s, buffer, sizeof buffer, 0, nullptr, nullptr);
        // Errors and lengths share one list: 10054 stands for the reset, 2 for the two bytes of
        // "ok" further down.
        results.push_back(n == SOCKET_ERROR ? WSAGetLastError() : n);
    };
    // The send itself succeeds with 1, since the ICMP answer comes only after the datagram has
    // left.
    ASSERT_EQ(sockets.SendTo(s, "q", 1, 0, reinterpret_cast<sockaddr*>(&nobody), sizeof nobody), 1);
    ASSERT_TRUE(RunUntil(loop, [&] { return !results.empty(); }));
    RunFor(loop, std::chrono::milliseconds(100));
    EXPECT_EQ(results, std::vector<int>{WSAECONNRESET});

    // The socket still receives: a datagram sent to itself.
    sockaddr_in self{};
    length = sizeof self;
    sockets.GetSockName(s, reinterpret_cast<sockaddr*>(&self), &length);
    // The first send bound the socket to a port but to no particular address, so only the port is
    // of use and the loopback address is filled in.
    self.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(sockets.SendTo(s, "ok", 2, 0, reinterpret_cast<sockaddr*>(&self), sizeof self), 2);
    ASSERT_TRUE(RunUntil(loop, [&] { return results.size() == 2; }));
    EXPECT_EQ(results.back(), 2);
    sockets.CloseSocket(s);
}

// The notifications of a socket whose window went are dropped: no later window gets them (not
// one that the loop made with a handle of its own, nor one that got the old handle), while a
// socket of the later window is told as usual.
TEST_F(SocketLayerTest, DestroyedWindowGetsNoMoreNotifications) {
    CListener listener;
    sockaddr_in address = Loopback(listener.port);
    auto other = std::make_unique<CTestRecorder>(loop);
    const HWND gone = other->Handle();
    SOCKET orphan = sockets.Socket(AF_INET, SOCK_STREAM, 0);
    sockets.AsyncSelect(orphan, gone, kSelect, kAllEvents);
    sockets.Connect(orphan, reinterpret_cast<sockaddr*>(&address), sizeof address);
    // Destroys the window while the connect is still untold and its socket open.
    other.reset();
    EXPECT_FALSE(loop.IsWindow(gone));

    CTestRecorder later(loop);
    SOCKET s = sockets.Socket(AF_INET, SOCK_STREAM, 0);
    sockets.AsyncSelect(s, later.Handle(), kSelect, kAllEvents);
    sockets.Connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    auto told = [&](SOCKET socket) {
        int count = 0;
        // Each comparison adds 0 or 1, which counts the messages that bear this socket.
        for (const CReceived& m : later.received) count += m.wParam == static_cast<WPARAM>(socket);
        return count;
    };
    ASSERT_TRUE(RunUntil(loop, [&] { return told(s) > 0; }));
    // Gives the orphan's connect, started earlier to the same listener, ample time to show up
    // wrongly.
    RunFor(loop, std::chrono::milliseconds(50));
    EXPECT_EQ(told(orphan), 0);
    sockets.CloseSocket(s);
    sockets.CloseSocket(orphan);
}

}  // namespace
}  // namespace platform
