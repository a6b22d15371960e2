/*
 * Opens the ICMP socket, receives from its datagram kind, and rebuilds around each message the
 * headers that a raw socket would have delivered. A receive tries the error queue first and the
 * ordinary queue second, placing the message behind the room its headers need. Control messages
 * supply the time to live, stamp and error details, which the completing step writes into that
 * room. The control reader and the identifier's restore take the address family's differences as
 * parameters or don't depend on them, so ICMPv6 can use them too.
 */
#include "platform/icmp_transport.h"

#include <linux/errqueue.h>
#include <linux/icmp.h>
#include <netinet/in.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/byte_order.h"
#include "platform/receive_stamp.h"

namespace platform {

const CIcmpControlKind kIcmpControl{IPPROTO_IP, IP_TTL, IP_RECVERR, SO_EE_ORIGIN_ICMP};

namespace {

constexpr std::uint8_t kIcmpProtocol = 1;
constexpr std::size_t kIpHeaderSize = 20;
constexpr std::size_t kIdentifierOffset = 4;  // of an echo message
constexpr std::size_t kChecksumOffset = 2;    // of an ICMP message

// Adds the carries back in until 16 bits are left. One pass may not be enough: 0x1FFFF gives
// 0xFFFF + 1 = 0x10000, and the second pass gives 1.
std::uint16_t Fold(std::uint32_t sum) {
    while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<std::uint16_t>(sum);
}

// An IPv4 header without options for an ICMP datagram of totalLength bytes.
void WriteIpHeader(std::uint8_t* at, std::size_t totalLength, std::uint8_t ttl,
                   std::uint32_t source, std::uint32_t destination) {
    // Also clears the checksum field, which must be zero when the sum over the header is taken at
    // the end.
    std::memset(at, 0, kIpHeaderSize);
    // Version 4 and a header length of 5 words of 4 bytes, that is 20 bytes.
    at[0] = 0x45;
    EncodeBig16(at + 2, static_cast<std::uint16_t>(std::min<std::size_t>(totalLength, 0xFFFF)));
    at[8] = ttl;
    at[9] = kIcmpProtocol;
    // Both addresses are already in network order, so their bytes are copied without conversion.
    std::memcpy(at + 12, &source, 4);
    std::memcpy(at + 16, &destination, 4);
    EncodeBig16(at + 10, InternetChecksum({at, kIpHeaderSize}));
}

// One receive into `into`; the name is the sender (a reply) or where the
// request went (an error).
ssize_t ReceiveMessage(int fd, std::span<std::uint8_t> into, int flags, CIcmpMessageInfo& info,
                       sockaddr_in& name) {
    sockaddr_in offender{};
    const ssize_t received =
        ReceiveWithControl(fd, into, flags, &name, sizeof name, [&](const cmsghdr& c) {
            if (const auto stamp = StampOf(c)) info.stampNs = *stamp;
            ReadIcmpControl(c, kIcmpControl, info.ttl, info, &offender, sizeof offender);
        });
    // Set for errors only; after an ordinary read the caller takes the source from the name.
    if (info.error) info.source = offender.sin_addr.s_addr;
    return received;
}

}  // namespace

void ReadIcmpControl(const cmsghdr& c, const CIcmpControlKind& kind, std::uint8_t& hopLimit,
                     CIcmpQueuedError& error, void* offender, std::size_t offenderSize) {
    // Level and type are checked together, because type numbers have a meaning only within their
    // level.
    if (c.cmsg_level != kind.level) return;
    if (c.cmsg_type == kind.hopLimitType && c.cmsg_len >= CMSG_LEN(sizeof(int))) {
        int value = 0;
        // Copied out instead of read through a cast pointer, which avoids any assumption about the
        // alignment of the data.
        std::memcpy(&value, CMSG_DATA(&c), sizeof value);
        hopLimit = static_cast<std::uint8_t>(value);
    }
    // The error's data is followed directly by the address of the host that reported it, so the
    // length must cover both before either is read.
    if (c.cmsg_type == kind.errorType &&
        c.cmsg_len >= CMSG_LEN(sizeof(sock_extended_err) + offenderSize)) {
        sock_extended_err queued;
        std::memcpy(&queued, CMSG_DATA(&c), sizeof queued);
        // An error of another origin, such as one raised locally by the kernel, leaves error.error
        // false; the receive loops drop the message on that sign.
        if (queued.ee_origin != kind.errorOrigin) return;
        std::memcpy(offender, CMSG_DATA(&c) + sizeof queued, offenderSize);
        error.error = true;
        error.type = queued.ee_type;
        error.code = queued.ee_code;
        error.info = queued.ee_info;
    }
}

std::uint16_t InternetChecksum(std::span<const std::uint8_t> bytes) {
    std::uint32_t sum = 0;
    std::size_t i = 0;
    // Written as i + 1 < size so that an empty span ends the loop at once, where size - 1 would
    // wrap. The 32,768 words of a 64 KiB message stay below 2^32 even if each is 0xFFFF, so the
    // carries can wait for Fold.
    for (; i + 1 < bytes.size(); i += 2) sum += DecodeBig16(&bytes[i]);
    if (i < bytes.size()) sum += std::uint32_t{bytes[i]} << 8;  // a zero byte after it
    return static_cast<std::uint16_t>(~Fold(sum));
}

void RestoreEchoIdentifier(std::uint8_t* message, std::size_t length, std::uint16_t identifier) {
    // The identifier takes bytes 4 and 5, so a message under 6 bytes is left as it is.
    if (length < kIdentifierOffset + 2) return;
    std::uint8_t* field = message + kIdentifierOffset;
    // The field is read in the same way before and after the copy, so both values fit the
    // checksum's byte order whatever the host's is.
    const std::uint16_t before = DecodeBig16(field);
    std::memcpy(field, &identifier, 2);
    const std::uint16_t after = DecodeBig16(field);
    const std::uint16_t checksum = DecodeBig16(message + kChecksumOffset);
    // The complement of a promoted value has its upper bits set, hence the casts back to 16 bits.
    // Example: checksum 0x1000 and identifier E174 becoming 3412 give 0xEFFF + 0x1E8B + 0x3412 =
    // 0x1429C, folded 0x429D, and the new checksum is 0xBD62.
    const std::uint32_t sum = static_cast<std::uint16_t>(~checksum) +
                              static_cast<std::uint16_t>(~before) + std::uint32_t{after};
    EncodeBig16(message + kChecksumOffset, static_cast<std::uint16_t>(~Fold(sum)));
}

int OpenIcmpSocket(bool& datagram) {
    int fd = socket(AF_INET, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (fd >= 0) {
        // A raw socket also sees the echo requests that loop back to this host.
        icmp_filter filter{1u << ICMP_ECHO};
        setsockopt(fd, SOL_RAW, ICMP_FILTER, &filter, sizeof filter);
        datagram = false;
        return fd;
    }
    const int rawError = errno;
    fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_ICMP);
    const int on = 1;
    if (fd >= 0 && (setsockopt(fd, IPPROTO_IP, IP_RECVERR, &on, sizeof on) != 0 ||
                    setsockopt(fd, IPPROTO_IP, IP_RECVTTL, &on, sizeof on) != 0)) {
        close(fd);
        // Lets a socket that could not be set up take the same way out as one that could not be
        // opened, with the raw socket's errno.
        fd = -1;
    }
    if (fd < 0) {
        errno = rawError;
        return -1;
    }
    datagram = true;
    return fd;
}

ssize_t ReceiveIcmpDatagram(int fd, std::span<std::uint8_t> buffer, std::uint16_t identifier,
                            sockaddr* from, socklen_t* fromLength, std::int64_t& stampNs) {
    if (buffer.size() < kIcmpErrorHeaderRoom) {
        errno = EINVAL;
        return -1;
    }
    // A few rounds: errors that did not come by ICMP are dropped, and a reply
    // read that fails tells of an ICMP error that came in meanwhile.
    for (int round = 0; round < 8; ++round) {
        CIcmpMessageInfo info;
        sockaddr_in name{};
        ssize_t received =
            ReceiveMessage(fd, buffer.subspan(kIcmpErrorHeaderRoom), MSG_ERRQUEUE, info, name);
        // Such a message has already been taken off the queue, so going on discards it and uses up
        // one of the eight rounds.
        if (received >= 0 && !info.error) continue;
        if (received >= 0) {
            info.requestTo = name.sin_addr.s_addr;
        } else {
            if (errno != EAGAIN) return -1;
            received = ReceiveMessage(fd, buffer.subspan(kIcmpReplyHeaderRoom), 0, info, name);
            // The failed read has reported the pending error; the next round fetches its details
            // from the error queue.
            if (received < 0 && errno != EAGAIN) continue;
            if (received < 0) return -1;
            info.source = name.sin_addr.s_addr;
        }
        if (from != nullptr && fromLength != nullptr) {
            // Built from info.source, not from the name, because for an error the name is where
            // the request went and not who answered.
            sockaddr_in sender{};
            sender.sin_family = AF_INET;
            sender.sin_addr.s_addr = info.source;
            *fromLength = std::min<socklen_t>(*fromLength, sizeof sender);
            std::memcpy(from, &sender, *fromLength);
        }
        stampNs = info.stampNs;
        return static_cast<ssize_t>(
            CompleteIcmpDatagram(info, buffer, static_cast<std::size_t>(received), identifier));
    }
    errno = EAGAIN;  // nothing to hand over; what is left is told by the next notification
    return -1;
}

std::size_t CompleteIcmpDatagram(const CIcmpMessageInfo& info, std::span<std::uint8_t> buffer,
                                 std::size_t messageLength, std::uint16_t identifier) {
    const std::size_t room = info.error ? kIcmpErrorHeaderRoom : kIcmpReplyHeaderRoom;
    if (buffer.size() < room || messageLength > buffer.size() - room) return 0;
    const std::size_t total = room + messageLength;
    std::uint8_t* datagram = buffer.data();
    // Must come before the outer ICMP checksum at the end, which covers the quoted request with
    // its final identifier and checksum.
    RestoreEchoIdentifier(datagram + room, messageLength, identifier);
    WriteIpHeader(datagram, total, info.ttl, info.source, 0);
    if (info.error) {
        std::uint8_t* icmp = datagram + kIpHeaderSize;
        std::memset(icmp, 0, 8);
        icmp[0] = info.type;
        icmp[1] = info.code;
        // Only this code carries a value: the MTU goes into the last two bytes of the ICMP header.
        // Otherwise they stay zero.
        if (info.type == ICMP_DEST_UNREACH && info.code == ICMP_FRAG_NEEDED) {
            EncodeBig16(icmp + 6, static_cast<std::uint16_t>(info.info));
        }
        WriteIpHeader(icmp + 8, kIpHeaderSize + messageLength, 0, 0, info.requestTo);
        // Comes last, since it covers the ICMP header, the quoted header and the request. With a
        // 20-byte request the total is 68 and the sum runs over 48 bytes; its own field is still
        // zero from the memset.
        EncodeBig16(icmp + kChecksumOffset, InternetChecksum({icmp, total - kIpHeaderSize}));
    }
    return total;
}

}  // namespace platform
