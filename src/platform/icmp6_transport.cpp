/*
 * Opens the ICMPv6 socket and turns what it receives into one layout for both socket kinds. A
 * receive leaves room at the front of the caller's buffer, reads the message behind it, gathers
 * the sender, hop limit and stamp from the control messages, and then has the made-up headers
 * written into the room. On the datagram kind the error queue is read before ordinary replies. The
 * flag set by the open must be passed to each receive, since it decides whether that queue is read
 * and the identifier restored.
 */
#include "platform/icmp6_transport.h"

#include <linux/errqueue.h>
#include <netinet/icmp6.h>
#include <netinet/in.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/byte_order.h"
#include "platform/icmp_transport.h"
#include "platform/receive_stamp.h"

namespace platform {

// A const at namespace scope is local to its file by default; the extern declaration in the
// included header is what makes this one visible to others.
const CIcmpControlKind kIcmp6Control{IPPROTO_IPV6, IPV6_HOPLIMIT, IPV6_RECVERR, SO_EE_ORIGIN_ICMP6};

namespace {

constexpr std::uint8_t kIcmp6NextHeader = 58;
constexpr std::size_t kIp6HeaderSize = 40;

// An IPv6 header without extension headers before an ICMPv6 payload.
void WriteIp6Header(std::uint8_t* at, std::size_t payloadLength, std::uint8_t hopLimit,
                    const std::array<std::uint8_t, 16>& source,
                    const std::array<std::uint8_t, 16>& destination) {
    std::memset(at, 0, kIp6HeaderSize);
    at[0] = 0x60;
    // A length above 65535 is capped, because the bare cast would wrap: 65536 would be written as
    // 0.
    EncodeBig16(at + 4, static_cast<std::uint16_t>(std::min<std::size_t>(payloadLength, 0xFFFF)));
    at[6] = kIcmp6NextHeader;
    at[7] = hopLimit;
    std::memcpy(at + 8, source.data(), 16);
    std::memcpy(at + 24, destination.data(), 16);
}

std::array<std::uint8_t, 16> BytesOf(const sockaddr_in6& address) {
    std::array<std::uint8_t, 16> bytes;
    std::memcpy(bytes.data(), &address.sin6_addr, 16);
    return bytes;
}

// One receive into `into`. The name is the sender (a reply) or where the
// request went (an error); the sender is who answered.
ssize_t ReceiveMessage(int fd, std::span<std::uint8_t> into, int flags, CIcmp6MessageInfo& info,
                       sockaddr_in6& name, sockaddr_in6& sender) {
    // Filled only when a control message reports an ICMPv6 error; an ordinary read leaves it zero
    // and info.error false, so the sender is then taken from the name.
    sockaddr_in6 offender{};
    const ssize_t received =
        ReceiveWithControl(fd, into, flags, &name, sizeof name, [&](const cmsghdr& c) {
            if (const auto stamp = StampOf(c)) info.stampNs = *stamp;
            ReadIcmpControl(c, kIcmp6Control, info.hopLimit, info, &offender, sizeof offender);
        });
    // Returns before anything else is called, so errno is still recvmsg's when the caller compares
    // it with EAGAIN.
    if (received < 0) return received;
    sender = info.error ? offender : name;
    info.source = BytesOf(sender);
    return received;
}

}  // namespace

int OpenIcmp6Socket(bool& datagram) {
    const int on = 1;
    int fd = socket(AF_INET6, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_ICMPV6);
    if (fd >= 0) {
        // Only the answers an echo request can get: no requests (our own loop
        // back on this host), no neighbour discovery, no router adverts.
        icmp6_filter filter;
        // Blocking all types must come first: it sets the whole filter and would undo any type
        // already let through.
        ICMP6_FILTER_SETBLOCKALL(&filter);
        for (int type : {ICMP6_ECHO_REPLY, ICMP6_DST_UNREACH, ICMP6_PACKET_TOO_BIG,
                         ICMP6_TIME_EXCEEDED, ICMP6_PARAM_PROB}) {
            ICMP6_FILTER_SETPASS(type, &filter);
        }
        // A failure here ends the open; the datagram kind is tried only when the raw socket itself
        // is refused.
        if (setsockopt(fd, IPPROTO_ICMPV6, ICMP6_FILTER, &filter, sizeof filter) != 0 ||
            setsockopt(fd, IPPROTO_IPV6, IPV6_RECVHOPLIMIT, &on, sizeof on) != 0) {
            close(fd);
            return -1;
        }
        datagram = false;
        return fd;
    }
    // Kept because the calls below overwrite errno, while the caller is to learn why the raw
    // socket failed.
    const int rawError = errno;
    fd = socket(AF_INET6, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_ICMPV6);
    // Both options are required: the first makes the kernel queue errors for MSG_ERRQUEUE reads,
    // the second delivers the hop limit that goes into the made-up header.
    if (fd >= 0 && (setsockopt(fd, IPPROTO_IPV6, IPV6_RECVERR, &on, sizeof on) != 0 ||
                    setsockopt(fd, IPPROTO_IPV6, IPV6_RECVHOPLIMIT, &on, sizeof on) != 0)) {
        close(fd);
        fd = -1;
    }
    if (fd < 0) {
        errno = rawError;
        return -1;
    }
    datagram = true;
    return fd;
}

ssize_t ReceiveIcmp6Datagram(int fd, bool datagram, std::span<std::uint8_t> buffer,
                             std::uint16_t identifier, sockaddr* from, socklen_t* fromLength,
                             std::int64_t& stampNs) {
    // The larger room is asked for even if only a reply comes, since the kind of message isn't
    // known beforehand. It also keeps both subspan calls below within the buffer.
    if (buffer.size() < kIcmp6ErrorHeaderRoom) {
        errno = EINVAL;
        return -1;
    }
    // A few rounds on the datagram kind: errors that did not come by ICMPv6 are
    // dropped, and a reply read that fails tells of an error that came meanwhile.
    for (int round = 0; round < 8; ++round) {
        // Fresh in each round, so that nothing from a dropped message, such as its stamp, reaches
        // the next one.
        CIcmp6MessageInfo info;
        sockaddr_in6 name{};
        sockaddr_in6 sender{};
        std::size_t room = kIcmp6ReplyHeaderRoom;
        ssize_t received = -1;
        if (datagram) {
            received = ReceiveMessage(fd, buffer.subspan(kIcmp6ErrorHeaderRoom), MSG_ERRQUEUE, info,
                                      name, sender);
            if (received >= 0 && !info.error) continue;
            // EAGAIN only means that the error queue is empty, and the ordinary read follows;
            // another errno goes to the caller.
            if (received < 0 && errno != EAGAIN) return -1;
            if (received >= 0) {
                room = kIcmp6ErrorHeaderRoom;
                info.requestTo = BytesOf(name);
            }
        }
        if (received < 0) {
            received = ReceiveMessage(fd, buffer.subspan(room), 0, info, name, sender);
            // An ordinary read can fail with a pending socket error such as EHOSTUNREACH. The next
            // round then finds the details in the error queue.
            if (received < 0 && datagram && errno != EAGAIN) continue;
            if (received < 0) return -1;
        }
        // The address is cut to the caller's length, which is then set to the bytes copied. Both
        // pointers must be given, or neither is used.
        if (from != nullptr && fromLength != nullptr) {
            *fromLength = std::min<socklen_t>(*fromLength, sizeof sender);
            std::memcpy(from, &sender, *fromLength);
        }
        stampNs = info.stampNs;
        return static_cast<ssize_t>(CompleteIcmp6Datagram(
            info, buffer, static_cast<std::size_t>(received),
            datagram ? std::optional<std::uint16_t>(identifier) : std::nullopt));
    }
    errno = EAGAIN;  // nothing to hand over; what is left is told by the next notification
    return -1;
}

std::size_t CompleteIcmp6Datagram(const CIcmp6MessageInfo& info, std::span<std::uint8_t> buffer,
                                  std::size_t messageLength,
                                  std::optional<std::uint16_t> identifier) {
    // A router's error read from a raw socket has info.error false and so gets the smaller room:
    // it already brings its own ICMPv6 and quoted headers.
    const std::size_t room = info.error ? kIcmp6ErrorHeaderRoom : kIcmp6ReplyHeaderRoom;
    // The first test keeps the subtraction from wrapping. With a 50-byte reply buffer, 50 - 40
    // leaves 10, so an 11-byte message gives 0 and nothing is written.
    if (buffer.size() < room || messageLength > buffer.size() - room) return 0;
    const std::size_t total = room + messageLength;
    std::uint8_t* datagram = buffer.data();
    if (identifier) RestoreEchoIdentifier(datagram + room, messageLength, *identifier);
    // The payload length leaves out this header itself: a quoted request of 72 bytes makes a total
    // of 160 and a payload of 120.
    WriteIp6Header(datagram, total - kIp6HeaderSize, info.hopLimit, info.source, {});
    if (info.error) {
        std::uint8_t* icmp = datagram + kIp6HeaderSize;
        std::memset(icmp, 0, 8);
        icmp[0] = info.type;
        icmp[1] = info.code;
        if (info.type == ICMP6_PACKET_TOO_BIG || info.type == ICMP6_PARAM_PROB) {
            EncodeBig32(icmp + 4, info.info);
        }
        WriteIp6Header(icmp + 8, messageLength, 0, {}, info.requestTo);
    }
    return total;
}

}  // namespace platform
