// The ICMPv6 socket of this platform: a raw ICMPv6 socket where the process may
// open one (filtered to echo replies and the four error messages), otherwise the
// unprivileged ICMPv6 datagram socket (allowed by net.ipv4.ping_group_range,
// which covers both families). A receive of either kind hands over one layout,
// so that the echo engine matches and times its answers the same way:
//
//   0   a made-up IPv6 header (40 bytes): 0x60 and zeros for version, class and
//       flow label; the payload length; next header 58 (ICMPv6); the hop limit
//       the answer arrived with (IPV6_HOPLIMIT); the source, who answered (the
//       router of an error); the destination :: (not known here).
//   40  the ICMPv6 message: an echo reply, or an error message (types 1 to 4)
//       with its quoted IPv6 header at 48 and the quoted request at 88.
//
// Neither kind gives the IPv6 header on receive, hence the made-up one. A raw
// socket hands over the router's error message as it came. The datagram socket
// differs in three ways that are hidden here: the kernel gives the request an
// identifier of its own, which is put back to the caller's; errors come from the
// error queue (IPV6_RECVERR, origin SO_EE_ORIGIN_ICMP6) and are laid out as a
// router sends them: at 40 a made-up error header (type, code, checksum 0 and in
// 44..47 the MTU of a packet too big or the pointer of a parameter problem), at
// 48 a made-up quoted header (payload length of the request, next header 58,
// source ::, destination where the request went) and at 88 the request itself;
// the ICMPv6 checksums of made-up messages are 0 (the kernel checked the real
// ones). The kernel computes the checksum of every request sent, on both kinds.
//
// The sender's address (with its scope for a link-local one) is given as the
// `from` of a receive on both kinds.
#pragma once

#include <sys/socket.h>
#include <sys/types.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/icmp_transport.h"

namespace platform {

// What a receive tells about one ICMPv6 message beside its bytes.
struct CIcmp6MessageInfo : CIcmpQueuedError {
    std::array<std::uint8_t, 16> source{};     // who answered (the router of an error)
    std::array<std::uint8_t, 16> requestTo{};  // errors only: where the request went
    std::uint8_t hopLimit = 0;                 // of the received packet
    std::int64_t stampNs = 0;  // the kernel's receive stamp (receive_stamp.h); 0 none
};

// The control messages of an ICMPv6 receive (ReadIcmpControl).
extern const CIcmpControlKind kIcmp6Control;

// Room left in front of the received message for the made-up headers.
constexpr std::size_t kIcmp6ReplyHeaderRoom = 40;  // IPv6 header
constexpr std::size_t kIcmp6ErrorHeaderRoom = 88;  // IPv6, ICMPv6 and quoted IPv6 headers

// Opens a non-blocking ICMPv6 socket: raw where allowed, else the datagram
// socket. Sets datagram to tell which. -1 with the raw socket's errno when
// neither can be opened.
int OpenIcmp6Socket(bool& datagram);

// Receives one message of an ICMPv6 socket in the layout above: on the datagram
// kind an error from the error queue first, else an echo reply. `identifier` is
// the identifier field as the caller's request carried it (its two bytes, not
// converted); only the datagram kind puts it back. Returns the bytes stored, or
// -1 with errno (EAGAIN when nothing is waiting; EINVAL for a buffer that cannot
// hold the made-up headers). `stampNs` gets the message's receive stamp (0 none).
ssize_t ReceiveIcmp6Datagram(int fd, bool datagram, std::span<std::uint8_t> buffer,
                             std::uint16_t identifier, sockaddr* from, socklen_t* fromLength,
                             std::int64_t& stampNs);

// Writes the made-up headers in front of a message of messageLength bytes that
// stands in the buffer after kIcmp6ReplyHeaderRoom (a reply, or any message of
// the raw kind) or kIcmp6ErrorHeaderRoom (an error of the error queue) bytes,
// and puts the identifier back when one is given. Returns the length of the
// whole datagram; 0 when the buffer is too small for it.
std::size_t CompleteIcmp6Datagram(const CIcmp6MessageInfo& info, std::span<std::uint8_t> buffer,
                                  std::size_t messageLength,
                                  std::optional<std::uint16_t> identifier);

}  // namespace platform
