// The messages of the ICMP echo engine: the echo request it sends, and what it
// reads of a received datagram in the layout of a raw socket (IPv4 header at 0,
// ICMP message at 20, the quoted IPv4 header of an error at 28 and the quoted
// request after it, at 48 when it has no options). Every read checks the datagram's length: a short
// or lying datagram answers nothing and is never read past its end.
//
// Identifier, sequence and send stamp are stored little-endian, as the host
// holds them; the checksum is the Internet checksum, high byte first.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

// Send and receive buffers: 8220 bytes, so at most 8212 data bytes.
constexpr std::size_t kIcmpBufferSize = 8220;
constexpr int kIcmpMaxPacketSize = 8212;

// Writes an echo request of 8 + packetSize bytes into out (packetSize taken
// into 0..8212): type 8, code 0, checksum, identifier, sequence, the send stamp
// (only its first packetSize bytes when packetSize is below 4) and fill bytes
// 0xAA. Returns its length, 0 when out is too small.
std::size_t BuildEchoRequest(std::span<std::uint8_t> out, std::uint16_t identifier,
                             std::uint16_t sequence, std::uint32_t stamp, int packetSize);

// Where the quoted request of an IPv4 error message starts: after the quoted IPv4 header of
// the length its first byte gives (options included), when that header is of the first
// fragment of an ICMP datagram and the datagram holds the request's first 8 bytes; none
// otherwise.
std::optional<std::size_t> QuotedRequestAt(std::span<const std::uint8_t> datagram);

// True when the datagram answers the request with this identifier and
// sequence: an IPv4 header without options (0x45) and either the ICMP header's
// own identifier and sequence, or those of the quoted request (QuotedRequestAt).
// The ICMP type is not looked at. Nothing shorter than 28 bytes answers.
bool MatchReply(std::span<const std::uint8_t> datagram, std::uint16_t identifier,
                std::uint16_t sequence);

// The round-trip time in milliseconds (unsigned 32-bit arithmetic): from the
// echoed stamp of a reply (types 0 and 8, at least 32 bytes) or the quoted
// stamp of an error (types 3, 4, 5, 11 and 12, when the datagram holds it), else from
// the send time; a stamp that gives a time more than 500 ms above the send
// time's (damaged, or from the future) gives way to the send time.
std::uint32_t RoundTripTime(std::span<const std::uint8_t> datagram, std::uint32_t now,
                            std::uint32_t sendTime);

// The round trip in milliseconds with the microseconds, from the wall-clock send time and the
// kernel's arrival stamp of the answer (nanoseconds); the whole-millisecond round trip
// (RoundTripTime) stands in when there is no stamp (0) or the two clocks disagree: a stamp
// before the send, or more than 2 ms after what the tick counter measured (the wall clock
// was set meanwhile).
double PreciseRoundTripMs(std::int64_t sentNs, std::int64_t arrivedNs, std::uint32_t wholeMs);

// "Echo Reply", "TTL Exceeded", ... or "Undefined Message (Type=%d, Code=%d)".
std::string MessageTypeText(int type, int code);

// What a row shows of an answering datagram; none for one shorter than 28 bytes.
struct CIcmpReplyFields {
    int ttl = 0;
    std::uint32_t source = 0;  // network order
    int type = 0;
    int code = 0;
};
std::optional<CIcmpReplyFields> ReadReplyFields(std::span<const std::uint8_t> datagram);

// ICMPv6

// The echo request of BuildEchoRequest with type 128 and checksum 0: the kernel
// computes the ICMPv6 checksum, which covers the IPv6 addresses.
std::size_t BuildEcho6Request(std::span<std::uint8_t> out, std::uint16_t identifier,
                              std::uint16_t sequence, std::uint32_t stamp, int packetSize);

// Where the quoted request of an ICMPv6 error message starts: after the quoted IPv6 header
// and the extension headers it leads through (hop-by-hop, routing and destination options,
// and a first fragment's Fragment header, at most eight of them), at an ICMPv6 header of
// which the datagram holds the first 8 bytes; none otherwise (a later fragment, another
// protocol, a header that runs past the end).
std::optional<std::size_t> QuotedRequest6At(std::span<const std::uint8_t> datagram);

// True when the datagram answers the request with this identifier and sequence:
// an IPv6 header whose next header is ICMPv6 (58), and either an echo reply
// (129) with the request's identifier and sequence, or an error message (types
// 1 to 4) whose quoted request (QuotedRequest6At) is an echo request (128) with
// them. Nothing shorter than 48 bytes answers.
bool MatchReply6(std::span<const std::uint8_t> datagram, std::uint16_t identifier,
                 std::uint16_t sequence);

// RoundTripTime's rule for ICMPv6: the echoed stamp of an echo reply (type 129,
// at least 52 bytes) or the quoted stamp of an error (types 1 to 4, when the
// datagram holds it), else the send time.
std::uint32_t RoundTripTime6(std::span<const std::uint8_t> datagram, std::uint32_t now,
                             std::uint32_t sendTime);

// "Echo Reply", "Hop Limit Exceeded", "Address Unreachable", "Packet Too Big
// (MTU=1280)", ... or "Undefined Message (Type=%d, Code=%d)".
std::string MessageTypeText6(int type, int code, std::uint32_t mtu);

// What a row shows of an answering ICMPv6 datagram; none for one shorter than
// 48 bytes.
struct CIcmp6ReplyFields {
    int hopLimit = 0;
    std::array<std::uint8_t, 16> source{};
    int type = 0;
    int code = 0;
    std::uint32_t mtu = 0;  // of a packet too big
};
std::optional<CIcmp6ReplyFields> ReadReply6Fields(std::span<const std::uint8_t> datagram);
