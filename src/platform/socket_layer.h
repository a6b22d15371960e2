// CSocketLayer: non-blocking sockets with asynchronous notifications to a
// window, as the engines expect them: FD_CONNECT once with the result of the
// connect; FD_WRITE once when the socket first becomes writable and again only
// after a send that would block; FD_READ when data is waiting, again after each
// receive while more is waiting, never twice without a receive between; FD_CLOSE
// once when the peer has closed (0) or reset (10054), after the FD_READs of the
// data that came before. Nothing is delivered for a closed socket.
//
// A UDP socket reports the ICMP error a datagram it sent met on its next receive: a port
// unreachable as the connection reset (10054), others by their own codes (host unreachable
// 10065, ...); the receive after that goes on with the datagrams.
//
// Every call returns SOCKET_ERROR (or INVALID_SOCKET) on failure and leaves the
// code in WSAGetLastError (10035 for a call that would have to wait).
//
// Socket(AF_INET, SOCK_RAW, IPPROTO_ICMP) gives the platform's ICMP socket: raw
// where allowed, else the datagram ICMP socket, whose receives still hand over
// the raw layout (icmp_transport.h). Socket(AF_INET6, SOCK_RAW, IPPROTO_ICMPV6) likewise
// gives the ICMPv6 socket, whose receives hand over the layout of icmp6_transport.h.
//
// Datagram and raw sockets keep the kernel's receive time stamp of the last message a receive
// returned (ReceivedAt), taken when the packet reached this host, not when the engine got to
// read it: round trips from it are not stretched by a busy event loop. The kernel turns its
// stamps on a moment after the first socket of the system asks for them (deferred work): a
// datagram that arrives before then bears the time of its receive.
#pragma once

#include <sys/socket.h>

#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "platform/event_loop.h"
#include "platform/messages.h"

namespace platform {

class CSocketLayer : private IFdWatcher {
public:
    explicit CSocketLayer(CEventLoop& loop) : m_loop(loop) {}
    ~CSocketLayer();
    CSocketLayer(const CSocketLayer&) = delete;
    CSocketLayer& operator=(const CSocketLayer&) = delete;

    SOCKET Socket(int family, int type, int protocol);
    int CloseSocket(SOCKET socket);
    // Chooses the events (FD_READ | FD_WRITE | FD_CONNECT | FD_CLOSE) sent to the
    // window as the message; 0 stops the notifications.
    int AsyncSelect(SOCKET socket, HWND window, UINT message, long events);

    int Connect(SOCKET socket, const sockaddr* address, socklen_t length);
    int Send(SOCKET socket, const void* data, std::size_t length, int flags = 0);
    int Recv(SOCKET socket, void* buffer, std::size_t length, int flags = 0);
    int SendTo(SOCKET socket, const void* data, std::size_t length, int flags, const sockaddr* to,
               socklen_t toLength);
    int RecvFrom(SOCKET socket, void* buffer, std::size_t length, int flags, sockaddr* from,
                 socklen_t* fromLength);
    int SetSockOpt(SOCKET socket, int level, int name, const void* value, socklen_t length);
    // The local address the socket is bound to (after a connect: the one the system chose).
    int GetSockName(SOCKET socket, sockaddr* address, socklen_t* length);
    // When the message of the last successful receive of a datagram or raw socket reached this
    // host, in nanoseconds of the wall clock (CLOCK_REALTIME, which the kernel stamps with);
    // 0 when the kernel told none (a stream socket, or no receive yet).
    std::int64_t ReceivedAt(SOCKET socket) const;

    // A window that is being destroyed gets no more notifications.
    void WindowRemoved(HWND window);

private:
    struct Entry {
        int type = 0;
        std::uint64_t generation = 0;
        HWND window = 0;
        UINT message = 0;
        long events = 0;
        bool connecting = false;   // stream: connect under way
        bool established = false;  // stream: connected; datagram: always
        bool writeArmed = true;    // FD_WRITE owed when writable
        bool readArmed = true;     // FD_READ may be sent
        bool closeSent = false;
        bool suspended = false;            // error or hang-up seen that cannot be told yet
        bool udp = false;                  // a UDP socket with IP_RECVERR
        bool icmpDatagram = false;         // the datagram kind of the ICMP socket
        bool icmp6 = false;                // the ICMPv6 socket, either kind
        std::uint16_t icmpIdentifier = 0;  // identifier field of its last request
        std::int64_t receivedAt = 0;       // kernel stamp of the last receive, ns; 0 none
    };

    void OnFdReady(int fd, std::uint32_t events) override;
    void OnConnectDone(SOCKET socket, Entry& entry);
    void OnStreamInput(SOCKET socket, Entry& entry, std::uint32_t events);
    std::uint32_t Interest(const Entry& entry) const;
    void Update(SOCKET socket);
    Entry* Find(SOCKET socket);
    // Sends one notification; false when the handler closed the socket.
    bool Notify(SOCKET socket, const Entry& entry, long event, int error);
    void NotifyThenUpdate(SOCKET socket, const Entry& entry, long event);
    int Fail(int error);

    // The loop that owns this layer (CEventLoop::Sockets); it outlives it.
    CEventLoop& m_loop;
    std::uint64_t m_nextGeneration = 1;
    std::unordered_map<SOCKET, Entry> m_entries;
};

}  // namespace platform
