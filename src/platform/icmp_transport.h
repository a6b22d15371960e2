// The ICMP socket of this platform: a raw ICMP socket where the process may open
// one, otherwise the unprivileged ICMP datagram socket ("ping socket", allowed by
// net.ipv4.ping_group_range). Whatever the kind, a receive hands over the layout
// a raw socket gives: the IPv4 header, the ICMP message and, for an error
// message, the quoted IPv4 header and request, so that the echo engine matches
// and times its answers the same way on either kind.
//
// The datagram socket differs from a raw one in three ways that are hidden here:
// the kernel gives the request an identifier of its own, so the identifier of a
// received message is put back to the one the caller sent; errors (time exceeded,
// unreachable) come from the error queue (IP_RECVERR) and are laid out as the
// router sent them; the reply's time to live comes as a control message
// (IP_RECVTTL). The made-up IPv4 headers carry no destination address (0.0.0.0)
// except the quoted header of an error, which names where the request went.
//
// The control-message reader, the receive with control messages, the checksum and the
// identifier's restore serve the ICMPv6 socket (icmp6_transport.h) as well.
#pragma once

#include <sys/socket.h>
#include <sys/types.h>
#include <sys/uio.h>

#include <cstddef>
#include <cstdint>
#include <span>

namespace platform {

// What the error queue tells of an ICMP (ICMPv6) error about our request, on either family.
struct CIcmpQueuedError {
    bool error = false;     // the message came from the error queue
    std::uint8_t type = 0;  // errors only: type and code of the error
    std::uint8_t code = 0;
    // Errors only: the next-hop MTU of "fragmentation needed"; over ICMPv6 the MTU of a packet
    // too big or the pointer of a parameter problem.
    std::uint32_t info = 0;
};

// What a datagram socket tells about one message beside its bytes.
struct CIcmpMessageInfo : CIcmpQueuedError {
    std::uint32_t source = 0;     // network order: who answered (the router of an error)
    std::uint32_t requestTo = 0;  // network order, errors only: where the request went
    std::uint8_t ttl = 0;         // time to live of the received datagram
    std::int64_t stampNs = 0;  // the kernel's receive stamp (receive_stamp.h); 0 none
};

// The control messages that tell a family's ICMP receive the time to live (hop limit) and the
// errors of the error queue.
struct CIcmpControlKind {
    int level;                 // IPPROTO_IP, IPPROTO_IPV6
    int hopLimitType;          // IP_TTL, IPV6_HOPLIMIT
    int errorType;             // IP_RECVERR, IPV6_RECVERR
    std::uint8_t errorOrigin;  // SO_EE_ORIGIN_ICMP, SO_EE_ORIGIN_ICMP6
};

// IPv4's kind; IPv6's is kIcmp6Control (icmp6_transport.h).
extern const CIcmpControlKind kIcmpControl;

// Reads one control message of a receive of the kind: the time to live (hop limit) the
// datagram arrived with into hopLimit; an error that came by ICMP (ICMPv6) into error, and the
// address of its sender into offender (offenderSize bytes: a sockaddr_in or sockaddr_in6). A
// message of another kind, or one too short for what it should hold, changes nothing.
void ReadIcmpControl(const cmsghdr& c, const CIcmpControlKind& kind, std::uint8_t& hopLimit,
                     CIcmpQueuedError& error, void* offender, std::size_t offenderSize);

// Room left in front of the received message for the made-up headers.
constexpr std::size_t kIcmpReplyHeaderRoom = 20;  // IPv4 header
constexpr std::size_t kIcmpErrorHeaderRoom = 48;  // IPv4 and ICMP headers, quoted IPv4 header

// Opens a non-blocking ICMP socket: raw where allowed (echo requests of our own
// filtered out, as they are no answer), else the datagram socket. Sets datagram
// to tell which. -1 with the raw socket's errno when neither can be opened.
int OpenIcmpSocket(bool& datagram);

// Receives one message of a datagram ICMP socket in the raw layout: an error
// from the error queue first (errors that did not come by ICMP are dropped),
// else an echo reply. `identifier` is the identifier field as the caller's
// request carried it (its two bytes, not converted). Returns the bytes stored,
// or -1 with errno (EAGAIN when nothing is waiting; EINVAL for a buffer that
// cannot hold the made-up headers). `stampNs` gets the message's receive stamp (0 none).
ssize_t ReceiveIcmpDatagram(int fd, std::span<std::uint8_t> buffer, std::uint16_t identifier,
                            sockaddr* from, socklen_t* fromLength, std::int64_t& stampNs);

// Writes the made-up headers in front of a message of messageLength bytes that
// stands in the buffer after kIcmpReplyHeaderRoom (a reply) or
// kIcmpErrorHeaderRoom (an error) bytes, and puts the identifier back. Returns
// the length of the whole datagram; 0 when the buffer is too small for it.
std::size_t CompleteIcmpDatagram(const CIcmpMessageInfo& info, std::span<std::uint8_t> buffer,
                                 std::size_t messageLength, std::uint16_t identifier);

// Puts the caller's identifier into an echo message of `length` bytes (ICMP or
// ICMPv6) and mends its checksum for the changed word (RFC 1624), which stays
// right even when the message was cut short.
void RestoreEchoIdentifier(std::uint8_t* message, std::size_t length, std::uint16_t identifier);

// One receive of an ICMP socket without waiting: the message into `into`, the
// msg_name into `name` (nameSize bytes), and each control message given to
// each(const cmsghdr&). Returns what recvmsg returns.
template <class Each>
ssize_t ReceiveWithControl(int fd, std::span<std::uint8_t> into, int flags, void* name,
                           socklen_t nameSize, Each&& each) {
    iovec vector{into.data(), into.size()};
    alignas(cmsghdr) char control[512];
    msghdr message{};
    message.msg_name = name;
    message.msg_namelen = nameSize;
    message.msg_iov = &vector;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    const ssize_t received = recvmsg(fd, &message, flags | MSG_DONTWAIT);
    if (received < 0) return received;
    for (cmsghdr* c = CMSG_FIRSTHDR(&message); c != nullptr; c = CMSG_NXTHDR(&message, c)) {
        each(*c);
    }
    return received;
}

// The Internet checksum (RFC 1071) of the bytes, an odd last byte summed as if a
// zero byte followed; to be stored high byte first.
std::uint16_t InternetChecksum(std::span<const std::uint8_t> bytes);

}  // namespace platform
