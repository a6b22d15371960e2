/*
 * Runs sockets in the manner of WSAAsyncSelect: window messages tell when a socket can go on. Each
 * socket has an Entry with its window, wanted events and armed flags; Interest turns that state
 * into an epoll mask and Update hands the mask to the event loop. When the loop reports readiness,
 * OnFdReady disarms the event and sends its message, and a later receive or blocked send arms it
 * again. A message handler may close the socket, so after sending one the code looks the entry up
 * again before using it.
 */
#include "platform/socket_layer.h"

#include <linux/errqueue.h>
#include <netinet/in.h>
#include <sys/epoll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/icmp6_transport.h"
#include "platform/icmp_transport.h"
#include "platform/receive_stamp.h"
#include "platform/socket_errors.h"

namespace platform {

CSocketLayer::~CSocketLayer() {
    // Each descriptor leaves the loop before it is closed, so the loop does not watch a number the
    // kernel may hand out again. The loop must therefore outlive this object.
    for (auto& [socket, entry] : m_entries) {
        m_loop.UnwatchFd(socket);
        close(socket);
    }
}

namespace {

// One receive of a datagram or raw socket, as recvfrom, with the datagram's receive stamp
// from its control message (0 when it had none).
ssize_t ReceiveStamped(int fd, void* buffer, std::size_t length, int flags, sockaddr* from,
                       socklen_t* fromLength, std::int64_t& stampNs) {
    iovec vector{buffer, length};
    // Aligned because the headers are read in place; the space holds one timespec message.
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(timespec))];
    msghdr message{};
    message.msg_name = fromLength ? from : nullptr;
    message.msg_namelen = fromLength ? *fromLength : 0;
    message.msg_iov = &vector;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    const ssize_t received = ::recvmsg(fd, &message, flags);
    // On failure the caller's fromLength and stampNs stay untouched, and errno is left for the
    // caller to read.
    if (received < 0) return received;
    if (fromLength) *fromLength = message.msg_namelen;
    stampNs = 0;
    for (cmsghdr* c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c)) {
        if (const auto stamp = StampOf(*c)) stampNs = *stamp;
    }
    return received;
}

// Empties the error queue of a datagram socket that has IP_RECVERR (IPV6_RECVERR) on; gives
// the errno of the first ICMP or ICMPv6 error in it, 0 when there was none.
int TakeQueuedError(int fd) {
    int first = 0;
    // The bound keeps a steady stream of errors from holding the thread: at most sixteen messages
    // are taken per call. MSG_DONTWAIT ends the loop earlier once the queue is empty.
    for (int round = 0; round < 16; ++round) {
        char data[1];
        iovec vector{data, sizeof data};
        alignas(cmsghdr) char control[256];
        msghdr message{};
        message.msg_iov = &vector;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        if (::recvmsg(fd, &message, MSG_ERRQUEUE | MSG_DONTWAIT) < 0) break;
        for (cmsghdr* c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c)) {
            const bool v4 = c->cmsg_level == IPPROTO_IP && c->cmsg_type == IP_RECVERR;
            const bool v6 = c->cmsg_level == IPPROTO_IPV6 && c->cmsg_type == IPV6_RECVERR;
            if (!(v4 || v6) || c->cmsg_len < CMSG_LEN(sizeof(sock_extended_err))) continue;
            sock_extended_err error;
            std::memcpy(&error, CMSG_DATA(c), sizeof error);
            const bool icmp =
                error.ee_origin == SO_EE_ORIGIN_ICMP || error.ee_origin == SO_EE_ORIGIN_ICMP6;
            // Later errors, and those of local origin, are taken off the queue but not reported.
            if (first == 0 && icmp) {
                first = static_cast<int>(error.ee_errno);
            }
        }
    }
    return first;
}

// The code a failed datagram receive reports: a port unreachable is the connection reset, as
// the receive after it reports it on the system the engines were written for.
int DatagramReceiveError(int fd, int receiveErrno) {
    // Reading the queue overwrites errno, which is why the receive's own value comes in as a
    // parameter.
    const int queued = TakeQueuedError(fd);
    // A queued error counts only when the receive itself found nothing. EAGAIN with ECONNREFUSED
    // queued gives 10054, while EAGAIN with an empty queue gives 10035.
    const int cause = receiveErrno == EAGAIN && queued != 0 ? queued : receiveErrno;
    return cause == ECONNREFUSED ? WSAECONNRESET : ErrorFromErrno(cause);
}

}  // namespace

// Stores the code and returns SOCKET_ERROR, so that a failing call can do both in its return
// statement.
int CSocketLayer::Fail(int error) {
    WSASetLastError(error);
    return SOCKET_ERROR;
}

// Gives null for a descriptor that is not in the table, which the socket calls report as
// WSAENOTSOCK.
CSocketLayer::Entry* CSocketLayer::Find(SOCKET socket) {
    auto it = m_entries.find(socket);
    return it == m_entries.end() ? nullptr : &it->second;
}

// Raw ICMP requests go through the ICMP helpers, which can set icmpDatagram; that flag later
// decides how the socket receives and whether its sends record an identifier. Other sockets are
// opened directly, non-blocking and closed on exec.
SOCKET CSocketLayer::Socket(int family, int type, int protocol) {
    const bool icmp = family == AF_INET && type == SOCK_RAW && protocol == IPPROTO_ICMP;
    const bool icmp6 = family == AF_INET6 && type == SOCK_RAW && protocol == IPPROTO_ICMPV6;
    bool icmpDatagram = false;
    SOCKET s = icmp    ? OpenIcmpSocket(icmpDatagram)
               : icmp6 ? OpenIcmp6Socket(icmpDatagram)
                       : ::socket(family, type | SOCK_NONBLOCK | SOCK_CLOEXEC, protocol);
    if (s < 0) {
        Fail(ErrorFromErrno(errno));
        return INVALID_SOCKET;
    }
    Entry entry;
    // A UDP socket learns of the ICMP errors its datagrams meet (a port unreachable) only with
    // IP_RECVERR (IPV6_RECVERR) as long as it is not connected.
    const int on = 1;
    const bool udp = type == SOCK_DGRAM && (family == AF_INET || family == AF_INET6);
    // True only when the option was accepted, so that RecvFrom looks into the error queue only
    // where errors are queued.
    entry.udp = udp && (family == AF_INET
                            ? ::setsockopt(s, IPPROTO_IP, IP_RECVERR, &on, sizeof on)
                            : ::setsockopt(s, IPPROTO_IPV6, IPV6_RECVERR, &on, sizeof on)) == 0;
    entry.icmpDatagram = icmpDatagram;
    entry.icmp6 = icmp6;
    entry.type = type;
    entry.generation = m_nextGeneration++;
    // Only a stream has to connect before it can be read or written; Interest holds back read,
    // write and close events until this is set.
    entry.established = type != SOCK_STREAM;
    if (type != SOCK_STREAM) EnableReceiveStamps(s);
    m_entries[s] = entry;
    // Watched with an empty mask: no events are asked for until AsyncSelect names a window.
    m_loop.WatchFd(s, 0, this);
    return s;
}

int CSocketLayer::CloseSocket(SOCKET socket) {
    if (!Find(socket)) return Fail(WSAENOTSOCK);
    // The order matters: close frees the number for reuse, so the loop and the table must have
    // dropped it by then.
    m_loop.UnwatchFd(socket);
    m_entries.erase(socket);
    close(socket);
    return 0;
}

int CSocketLayer::AsyncSelect(SOCKET socket, HWND window, UINT message, long events) {
    Entry* entry = Find(socket);
    if (!entry) return Fail(WSAENOTSOCK);
    // With no events the call cancels the notifications, so the window need not exist.
    if (events != 0 && !m_loop.IsWindow(window)) return Fail(WSAEINVAL);
    entry->window = window;
    entry->message = message;
    entry->events = events;
    // Arms both events afresh, so data already waiting or room to send is told to the new window
    // even if an earlier message had announced it.
    entry->writeArmed = true;
    entry->readArmed = true;
    entry->suspended = false;
    Update(socket);
    return 0;
}

int CSocketLayer::Connect(SOCKET socket, const sockaddr* address, socklen_t length) {
    Entry* entry = Find(socket);
    if (!entry) return Fail(WSAENOTSOCK);
    int result = ::connect(socket, address, length);
    // A datagram or raw socket has no handshake, so its result is final and no FD_CONNECT follows.
    if (entry->type != SOCK_STREAM) {
        return result == 0 ? 0 : Fail(ErrorFromErrno(errno));
    }
    if (result != 0 && errno != EINPROGRESS) return Fail(ErrorFromErrno(errno));
    // Even a connect that completed at once is told through FD_CONNECT, as a
    // non-blocking connect always is.
    entry->connecting = true;
    Update(socket);
    // Callers must take this code as a connect under way; the outcome comes with FD_CONNECT.
    return Fail(WSAEWOULDBLOCK);
}

int CSocketLayer::Send(SOCKET socket, const void* data, std::size_t length, int flags) {
    return SendTo(socket, data, length, flags, nullptr, 0);
}

int CSocketLayer::SendTo(SOCKET socket, const void* data, std::size_t length, int flags,
                         const sockaddr* to, socklen_t toLength) {
    Entry* entry = Find(socket);
    if (!entry) return Fail(WSAENOTSOCK);
    // Without MSG_NOSIGNAL, writing to a stream whose peer has gone would raise SIGPIPE, which
    // ends the process by default. With it the send fails with EPIPE, reported as 10058.
    ssize_t sent = ::sendto(socket, data, length, flags | MSG_NOSIGNAL, to, toLength);
    // Bytes 4 and 5 of an ICMP echo message are its identifier. They are kept exactly as sent and
    // passed to the ICMP receive functions; a message under 6 bytes has no complete identifier to
    // keep.
    if (sent >= 0 && entry->icmpDatagram && length >= 6) {
        std::memcpy(&entry->icmpIdentifier, static_cast<const char*>(data) + 4, 2);
    }
    if (sent >= 0) return static_cast<int>(sent);
    // Translated before Update, whose system calls could change errno.
    int error = ErrorFromErrno(errno);
    if (error == WSAEWOULDBLOCK) {
        // The next FD_WRITE tells when the socket takes data again.
        entry->writeArmed = true;
        Update(socket);
    }
    return Fail(error);
}

int CSocketLayer::Recv(SOCKET socket, void* buffer, std::size_t length, int flags) {
    return RecvFrom(socket, buffer, length, flags, nullptr, nullptr);
}

int CSocketLayer::RecvFrom(SOCKET socket, void* buffer, std::size_t length, int flags,
                           sockaddr* from, socklen_t* fromLength) {
    Entry* entry = Find(socket);
    if (!entry) return Fail(WSAENOTSOCK);
    const std::span<std::uint8_t> into(static_cast<std::uint8_t*>(buffer), length);
    std::int64_t stampNs = 0;
    // The ICMPv6 function serves both socket kinds and is told which one it has; a raw IPv4 socket
    // takes the stamped path. Streams carry no stamp, and flags do not reach the ICMP functions.
    ssize_t received =
        entry->icmp6 ? ReceiveIcmp6Datagram(socket, entry->icmpDatagram, into,
                                            entry->icmpIdentifier, from, fromLength, stampNs)
        : entry->icmpDatagram
            ? ReceiveIcmpDatagram(socket, into, entry->icmpIdentifier, from, fromLength, stampNs)
        : entry->type == SOCK_STREAM
            ? ::recvfrom(socket, buffer, length, flags, from, fromLength)
            : ReceiveStamped(socket, buffer, length, flags, from, fromLength, stampNs);
    int error = 0;
    // Taken before Update, which could change errno. UDP sockets go through the error queue, so a
    // port unreachable shows up as a connection reset.
    if (received < 0)
        error = entry->udp ? DatagramReceiveError(socket, errno) : ErrorFromErrno(errno);
    // Keeps the stamp of the last datagram received; a failed receive leaves the earlier one in
    // place.
    if (received >= 0 && entry->type != SOCK_STREAM) entry->receivedAt = stampNs;
    // Every receive, whatever it returns, lets the next FD_READ be told.
    entry->readArmed = true;
    entry->suspended = false;
    Update(socket);
    return received >= 0 ? static_cast<int>(received) : Fail(error);
}

// Gives 0 for an unknown socket as well as for a datagram without a stamp.
std::int64_t CSocketLayer::ReceivedAt(SOCKET socket) const {
    const auto it = m_entries.find(socket);
    return it == m_entries.end() ? 0 : it->second.receivedAt;
}

int CSocketLayer::SetSockOpt(SOCKET socket, int level, int name, const void* value,
                             socklen_t length) {
    if (!Find(socket)) return Fail(WSAENOTSOCK);
    if (::setsockopt(socket, level, name, value, length) != 0) return Fail(ErrorFromErrno(errno));
    return 0;
}

int CSocketLayer::GetSockName(SOCKET socket, sockaddr* address, socklen_t* length) {
    if (!Find(socket)) return Fail(WSAENOTSOCK);
    if (::getsockname(socket, address, length) != 0) return Fail(ErrorFromErrno(errno));
    return 0;
}

// The sockets stay open but silent until AsyncSelect names another window.
void CSocketLayer::WindowRemoved(HWND window) {
    for (auto& [socket, entry] : m_entries) {
        if (entry.window != window) continue;
        entry.window = 0;
        entry.events = 0;
        Update(socket);
    }
}

// Derives the mask from the entry alone, so any change to its fields needs an Update afterwards.
// An established stream that wants FD_READ and FD_CLOSE and has readArmed set asks for EPOLLIN and
// EPOLLRDHUP. Once FD_READ is told, both are dropped until the next receive, so the peer's close
// does not overtake unread data.
std::uint32_t CSocketLayer::Interest(const Entry& entry) const {
    if (entry.window == 0 || entry.suspended) return 0;
    // During a connect, writability means that the attempt has ended, well or badly.
    if (entry.connecting) return (entry.events & FD_CONNECT) ? std::uint32_t{EPOLLOUT} : 0u;
    if (!entry.established) return 0;
    const bool wantRead = entry.events & FD_READ;
    const bool wantClose = (entry.events & FD_CLOSE) && entry.type == SOCK_STREAM;
    std::uint32_t interest = 0;
    if ((entry.events & FD_WRITE) && entry.writeArmed) interest |= EPOLLOUT;
    // After the close has been noted there is no more input to announce; a wanted and armed
    // FD_WRITE can still be asked for.
    if (!entry.closeSent) {
        if (wantRead && entry.readArmed)
            interest |= EPOLLIN | (wantClose ? std::uint32_t{EPOLLRDHUP} : 0u);
        if (!wantRead && wantClose) interest |= EPOLLRDHUP;
    }
    return interest;
}

void CSocketLayer::Update(SOCKET socket) {
    // Looks the socket up anew, so one closed in the meantime is passed over.
    if (Entry* entry = Find(socket)) m_loop.ModifyFd(socket, Interest(*entry));
}

bool CSocketLayer::Notify(SOCKET socket, const Entry& entry, long event, int error) {
    // Copied first, because the handler may close the socket and destroy the entry.
    const std::uint64_t generation = entry.generation;
    m_loop.SendMessage(entry.window, entry.message, static_cast<WPARAM>(socket),
                       MakeSelectParam(event, error));
    // The kernel reuses descriptor numbers: a handler can close socket 7 and open another that is
    // also 7. The generation tells them apart, and false warns the caller that its entry is gone.
    Entry* after = Find(socket);
    return after && after->generation == generation;
}

// The interest is brought up to date after the handler has run: a handler that receives at
// once (as nearly all do) arms the next FD_READ again, and the interest then stays as it was,
// without a system call either way.
void CSocketLayer::NotifyThenUpdate(SOCKET socket, const Entry& entry, long event) {
    if (Notify(socket, entry, event, 0)) Update(socket);
}

// At most one message is sent per call, in a fixed order: the connect's outcome, then input, then
// writability. A stream with both input and room to send is therefore told of the input first.
void CSocketLayer::OnFdReady(int fd, std::uint32_t events) {
    Entry* entry = Find(fd);
    if (!entry || entry->window == 0) return;
    if (entry->connecting) {
        OnConnectDone(fd, *entry);
    } else if (entry->type == SOCK_STREAM &&
               (events & (EPOLLIN | EPOLLRDHUP | EPOLLHUP | EPOLLERR))) {
        OnStreamInput(fd, *entry, events);
    } else if ((events & (EPOLLIN | EPOLLERR)) && entry->readArmed && (entry->events & FD_READ)) {
        // A datagram, or an error waiting to be received (a port unreachable).
        entry->readArmed = false;
        NotifyThenUpdate(fd, *entry, FD_READ);
    } else if ((events & EPOLLOUT) && entry->writeArmed) {
        // Cleared before the message goes out, because a blocked send in the handler sets it
        // again; clearing it afterwards would lose that request.
        entry->writeArmed = false;
        NotifyThenUpdate(fd, *entry, FD_WRITE);
    } else if (events & (EPOLLERR | EPOLLHUP)) {
        // epoll reports EPOLLERR and EPOLLHUP even when they are not asked for. While this flag is
        // set, Interest returns 0; a receive or AsyncSelect clears it.
        entry->suspended = true;  // told by the next receive
        Update(fd);
    } else {
        Update(fd);  // nothing owed (a handler still runs, in a nested loop): stop hearing it
    }
}

void CSocketLayer::OnConnectDone(SOCKET socket, Entry& entry) {
    int error = 0;
    socklen_t length = sizeof error;
    // Reading SO_ERROR gives the outcome of the connect and clears it on the socket.
    getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &length);
    entry.connecting = false;
    entry.established = error == 0;
    // The new state is in force before the handler runs, so the handler can already send, and the
    // entry is not used after the message. After a failed connect, established is false and the
    // mask is empty.
    Update(socket);
    Notify(socket, entry, FD_CONNECT, error == 0 ? 0 : ErrorFromErrno(error));
}

void CSocketLayer::OnStreamInput(SOCKET socket, Entry& entry, std::uint32_t events) {
    char byte;
    // Peeking one byte tells the three cases apart without taking data from the engine: above 0
    // there is data, 0 is the peer's orderly end, below 0 is an error or nothing there yet.
    ssize_t peeked = ::recv(socket, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    const bool wantRead = entry.events & FD_READ;
    if (peeked > 0 && wantRead && entry.readArmed) {
        entry.readArmed = false;
        NotifyThenUpdate(socket, entry, FD_READ);
        return;
    }
    // Data still unread holds the close back when FD_READ is wanted, so the engine can read to the
    // end first. Without FD_READ nobody would take that data, so the peer's shutdown alone is
    // enough.
    const bool closed = peeked == 0 || (peeked < 0 && errno != EAGAIN) ||
                        (peeked > 0 && !wantRead && (events & EPOLLRDHUP));
    if (closed && !entry.closeSent) {
        int error = peeked < 0 ? ErrorFromErrno(errno) : 0;
        // Set before the message so that a nested loop in the handler cannot tell the close twice,
        // and set even when FD_CLOSE is not wanted, which ends the interest in input.
        entry.closeSent = true;
        Update(socket);
        if (entry.events & FD_CLOSE) Notify(socket, entry, FD_CLOSE, error);
        return;
    }
    if (events & (EPOLLERR | EPOLLHUP)) entry.suspended = true;
    Update(socket);  // nothing owed (a handler still runs, in a nested loop): stop hearing it
}

}  // namespace platform
