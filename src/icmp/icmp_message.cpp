/*
 * Builds ICMP and ICMPv6 echo requests and reads the datagrams that come back, working only on the
 * bytes it is given and keeping no state between calls. A request carries an identifier, a
 * sequence and a send stamp; the match functions find the first two again, in the answer's own
 * header or in the request an error quotes, and the round-trip functions find the stamp by the
 * same route. The IPv6 functions repeat the IPv4 ones at other offsets and share the echo
 * comparison, the stamp rule and the name search with them. Match a datagram before taking its
 * time or fields, since those functions do not check that its header has the expected form.
 */
#include "icmp/icmp_message.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/byte_order.h"
#include "platform/icmp_transport.h"

namespace {

constexpr std::size_t kIcmpAt = 20;      // the ICMP message
// 20 bytes of outer IPv4 header plus the 8 bytes of the error's own ICMP header.
constexpr std::size_t kQuotedIpAt = 28;  // the quoted IPv4 header of an error
constexpr std::uint8_t kIpv4NoOptions = 0x45;
constexpr std::uint8_t kIcmpProtocol = 1;

constexpr std::size_t kIcmp6At = 40;      // the ICMPv6 message
constexpr std::size_t kQuotedIp6At = 48;  // the quoted IPv6 header of an error
constexpr std::size_t kIp6HeaderSize = 40;
constexpr std::size_t kNextHeaderAt = 6;  // of an IPv6 header
constexpr std::uint8_t kIcmp6NextHeader = 58;
// The extension headers a quoted request may carry before its ICMPv6 header.
constexpr std::uint8_t kHopByHop = 0;
constexpr std::uint8_t kRouting = 43;
constexpr std::uint8_t kFragment = 44;
constexpr std::uint8_t kDestinationOptions = 60;
constexpr int kMostExtensionHeaders = 8;
constexpr int kEcho6Request = 128;
constexpr int kEcho6Reply = 129;
constexpr int kPacketTooBig = 2;

std::optional<std::uint16_t> Little16(std::span<const std::uint8_t> bytes, std::size_t at) {
    // The first test keeps the unsigned subtraction from wrapping: with 28 bytes and offset 30 the
    // difference would be huge and pass.
    if (at > bytes.size() || bytes.size() - at < 2) return std::nullopt;
    return DecodeLittle16(&bytes[at]);
}

std::optional<std::uint32_t> Little32(std::span<const std::uint8_t> bytes, std::size_t at) {
    if (at > bytes.size() || bytes.size() - at < 4) return std::nullopt;
    return DecodeLittle32(&bytes[at]);
}

// The identifier and sequence of an echo header at `at` match the request's.
bool EchoHeaderMatches(std::span<const std::uint8_t> datagram, std::size_t at,
                       std::uint16_t identifier, std::uint16_t sequence) {
    // An empty optional never equals a number, so a header cut short by the end of the datagram
    // simply does not match.
    return Little16(datagram, at + 4) == identifier && Little16(datagram, at + 6) == sequence;
}

// The time since the stamp, unless that is more than 500 ms above the time since
// the send (a damaged stamp, or one from the future).
std::uint32_t TimeFromStamp(std::optional<std::uint32_t> stamp, std::uint32_t now,
                            std::uint32_t sendTime) {
    // Unsigned subtraction stays right when the millisecond counter wraps: sent at 0xFFFFFFF0 and
    // now 5 gives 21. Without a stamp both differences are equal and the send time decides.
    const std::uint32_t fromStamp = now - stamp.value_or(sendTime);
    const std::uint32_t fromSendTime = now - sendTime;
    // A stamp 10 ms in the future wraps to 4294967286, far above 40 + 500 for a request sent 40 ms
    // ago, so 40 is returned.
    return fromSendTime + 500 < fromStamp ? fromSendTime : fromStamp;
}

// An IPv6 header carrying ICMPv6 at `at`.
bool IsIcmp6Header(std::span<const std::uint8_t> datagram, std::size_t at) {
    // The length test covers the later of the two bytes read, and so the version byte before it
    // too.
    return datagram.size() > at + kNextHeaderAt && datagram[at] >> 4 == 6 &&
           datagram[at + kNextHeaderAt] == kIcmp6NextHeader;
}

bool IsIcmp6Error(int type) {
    return type >= 1 && type <= 4;
}

struct CMessageName {
    int type;
    int code;  // -1: any code of the type
    const char* text;
};

// The first fitting row wins, so a row with code -1 must follow the exact codes of its type. Type
// 3 code 9 falls through to "Destination Unreachable", while type 11 code 2 has no row and becomes
// "Undefined Message".
constexpr CMessageName kMessageNames[] = {
    {0, 0, "Echo Reply"},
    {3, 0, "Net Unreachable"},
    {3, 1, "Host Unreachable"},
    {3, 2, "Protocol Unreachable"},
    {3, 3, "Port Unreachable"},
    {3, 4, "Fragmentation needed and DF set"},
    {3, 5, "Source Route Failed"},
    {3, -1, "Destination Unreachable"},
    {4, 0, "Source Quench"},
    {5, 0, "Redirect datagrams for the Network"},
    {5, 1, "Redirect datagrams for the Host"},
    {5, 2, "Redirect datagrams for the TOS and Network"},
    {5, 3, "Redirect datagrams for the TOS and Host"},
    {8, 0, "Echo Request"},
    {11, 0, "TTL Exceeded"},
    {11, 1, "Fragment reassembly time exceeded"},
    {12, 0, "Parameter Error"},
    {13, 0, "Timestamp Request"},
    {14, 0, "Timestamp Reply"},
    {15, 0, "Information Request"},
    {16, 0, "Information Reply"},
};

// Type 2 has no row because its text contains the MTU; MessageTypeText6 answers it before
// searching here.
constexpr CMessageName kMessage6Names[] = {
    {1, 0, "No Route to Destination"},
    {1, 1, "Administratively Prohibited"},
    {1, 2, "Beyond Scope of Source Address"},
    {1, 3, "Address Unreachable"},
    {1, 4, "Port Unreachable"},
    {1, 5, "Source Address Failed Policy"},
    {1, 6, "Reject Route to Destination"},
    {1, 7, "Source Routing Header Error"},
    {1, 8, "Headers Too Long"},
    {1, -1, "Destination Unreachable"},
    {3, 0, "Hop Limit Exceeded"},
    {3, 1, "Fragment reassembly time exceeded"},
    {4, 0, "Erroneous Header Field"},
    {4, 1, "Unrecognized Next Header"},
    {4, 2, "Unrecognized IPv6 Option"},
    {4, -1, "Parameter Error"},
    {128, 0, "Echo Request"},
    {129, 0, "Echo Reply"},
};

template <std::size_t N>
std::string NameOf(const CMessageName (&names)[N], int type, int code) {
    for (const CMessageName& name : names) {
        if (name.type == type && (name.code == code || name.code == -1)) return name.text;
    }
    // Two 11-character numbers make the longest text 54 characters, which fits with its
    // terminator.
    char text[64];
    std::snprintf(text, sizeof text, "Undefined Message (Type=%d, Code=%d)", type, code);
    return text;
}

}  // namespace

std::optional<std::size_t> QuotedRequestAt(std::span<const std::uint8_t> datagram) {
    if (datagram.size() < kQuotedIpAt + 20) return std::nullopt;
    const std::uint8_t* quoted = &datagram[kQuotedIpAt];
    // The low four bits count 32-bit words: 0x46 means 24 bytes, which puts the quoted request at
    // 52 instead of 48.
    const std::size_t headerLength = (quoted[0] & 0x0Fu) * 4u;
    // The mask drops the three flag bits and leaves the fragment offset; a later fragment holds
    // data where the echo header would be.
    const bool firstFragment = (DecodeBig16(quoted + 6) & 0x1FFFu) == 0;
    if (quoted[0] >> 4 != 4 || headerLength < 20 || quoted[9] != kIcmpProtocol || !firstFragment)
        return std::nullopt;
    const std::size_t at = kQuotedIpAt + headerLength;
    if (datagram.size() < at + 8) return std::nullopt;
    return at;
}

std::optional<std::size_t> QuotedRequest6At(std::span<const std::uint8_t> datagram) {
    if (datagram.size() < kQuotedIp6At + kIp6HeaderSize || datagram[kQuotedIp6At] >> 4 != 6)
        return std::nullopt;
    std::uint8_t next = datagram[kQuotedIp6At + kNextHeaderAt];
    std::size_t at = kQuotedIp6At + kIp6HeaderSize;
    for (int headers = 0; next != kIcmp6NextHeader; ++headers) {
        // Having 8 bytes here covers every read below in this turn. A header whose length leads
        // past the end is caught by this test on the next turn, or by the one after the loop.
        if (headers == kMostExtensionHeaders || datagram.size() < at + 8) return std::nullopt;
        std::size_t length = 0;
        if (next == kFragment) {
            // Only the first fragment holds the request's header.
            if ((DecodeBig16(&datagram[at + 2]) & 0xFFF8u) != 0) return std::nullopt;
            // The Fragment header has a fixed size and no length byte, so the formula of the other
            // headers must not be used on it.
            length = 8;
        } else if (next == kHopByHop || next == kRouting || next == kDestinationOptions) {
            // The length byte counts 8-byte units beyond the first: 0 gives 8 bytes, 2 gives 24.
            length = (datagram[at + 1] + 1u) * 8u;
        } else {
            return std::nullopt;
        }
        // The next type must be read before the offset moves on, as it stands in the first byte of
        // the current header.
        next = datagram[at];
        at += length;
    }
    if (datagram.size() < at + 8) return std::nullopt;
    return at;
}

std::size_t BuildEchoRequest(std::span<std::uint8_t> out, std::uint16_t identifier,
                             std::uint16_t sequence, std::uint32_t stamp, int packetSize) {
    // Clamping comes before the cast, since a negative size would turn into a huge unsigned one.
    // The upper limit gives 8220 bytes, exactly kIcmpBufferSize.
    const std::size_t dataSize =
        static_cast<std::size_t>(std::clamp(packetSize, 0, kIcmpMaxPacketSize));
    const std::size_t length = 8 + dataSize;
    if (out.size() < length) return 0;
    std::uint8_t* message = out.data();
    std::uint8_t header[12] = {8, 0, 0, 0};  // type 8 (echo request), code 0, checksum 0
    EncodeLittle16(header + 4, identifier);
    EncodeLittle16(header + 6, sequence);
    EncodeLittle32(header + 8, stamp);
    // With packetSize 2 the length is 10, so only two stamp bytes are copied and no fill follows;
    // with 32 it is 40, and 28 fill bytes follow the 12 copied.
    std::memcpy(message, header, std::min(length, sizeof header));
    if (length > sizeof header) std::memset(message + sizeof header, 0xAA, length - sizeof header);
    // The sum covers the whole message with its checksum field still 0, so it has to come after
    // every other byte is written.
    const std::uint16_t checksum = platform::InternetChecksum({message, length});
    EncodeBig16(message + 2, checksum);
    return length;
}

bool MatchReply(std::span<const std::uint8_t> datagram, std::uint16_t identifier,
                std::uint16_t sequence) {
    if (datagram.size() < 28 || datagram[0] != kIpv4NoOptions) return false;
    // The datagram's own header is tried first; an error normally fails here, because its bytes 24
    // to 27 are not an identifier and sequence, and is then matched by what it quotes.
    if (EchoHeaderMatches(datagram, kIcmpAt, identifier, sequence)) return true;
    const std::optional<std::size_t> quoted = QuotedRequestAt(datagram);
    return quoted && EchoHeaderMatches(datagram, *quoted, identifier, sequence);
}

double PreciseRoundTripMs(std::int64_t sentNs, std::int64_t arrivedNs, std::uint32_t wholeMs) {
    // Whole microseconds are kept: 1234567 ns becomes 1234 and is returned as 1.234 ms.
    const std::int64_t microseconds = (arrivedNs - sentNs) / 1000;
    // Widening to 64 bits before adding 2 keeps a very large wholeMs from wrapping. For a wholeMs
    // of 1, up to 3000 microseconds are accepted.
    if (arrivedNs == 0 || microseconds < 0 ||
        microseconds > (static_cast<std::int64_t>(wholeMs) + 2) * 1000) {
        return wholeMs;
    }
    return static_cast<double>(microseconds) / 1000.0;
}

std::uint32_t RoundTripTime(std::span<const std::uint8_t> datagram, std::uint32_t now,
                            std::uint32_t sendTime) {
    std::optional<std::uint32_t> stamp;
    // The -1 fits no branch below, so a datagram without an ICMP type is timed from the send.
    const int type = datagram.size() > kIcmpAt ? datagram[kIcmpAt] : -1;
    if ((type == 0 || type == 8) && datagram.size() >= 32) {
        stamp = Little32(datagram, kIcmpAt + 8);
    } else if (type == 3 || type == 4 || type == 5 || type == 11 || type == 12) {
        if (const std::optional<std::size_t> quoted = QuotedRequestAt(datagram)) {
            // An error may quote only the first 8 bytes of the request; the stamp is then missing
            // and the send time is used.
            stamp = Little32(datagram, *quoted + 8);
        }
    }
    return TimeFromStamp(stamp, now, sendTime);
}

std::string MessageTypeText(int type, int code) {
    return NameOf(kMessageNames, type, code);
}

std::optional<CIcmpReplyFields> ReadReplyFields(std::span<const std::uint8_t> datagram) {
    if (datagram.size() < 28) return std::nullopt;
    CIcmpReplyFields fields;
    fields.ttl = datagram[8];
    // Copied as it stands, so the address stays in network order. It is the sender of this
    // datagram, which for "TTL Exceeded" is the router and not the host pinged.
    std::memcpy(&fields.source, &datagram[12], 4);
    fields.type = datagram[kIcmpAt];
    fields.code = datagram[kIcmpAt + 1];
    return fields;
}

std::size_t BuildEcho6Request(std::span<std::uint8_t> out, std::uint16_t identifier,
                              std::uint16_t sequence, std::uint32_t stamp, int packetSize) {
    const std::size_t length = BuildEchoRequest(out, identifier, sequence, stamp, packetSize);
    if (length == 0) return 0;
    out[0] = kEcho6Request;
    // The builder has left an IPv4-style checksum here, computed for type 8; it is cleared because
    // the type has changed and the kernel fills in its own.
    EncodeBig16(&out[2], 0);
    return length;
}

bool MatchReply6(std::span<const std::uint8_t> datagram, std::uint16_t identifier,
                 std::uint16_t sequence) {
    if (datagram.size() < kIcmp6At + 8 || !IsIcmp6Header(datagram, 0)) return false;
    const int type = datagram[kIcmp6At];
    // Unlike MatchReply this looks at the type: an echo request (128) with the same identifier and
    // sequence is neither a reply nor an error and is refused.
    if (type == kEcho6Reply) return EchoHeaderMatches(datagram, kIcmp6At, identifier, sequence);
    if (!IsIcmp6Error(type)) return false;
    const std::optional<std::size_t> quoted = QuotedRequest6At(datagram);
    // QuotedRequest6At has made sure of 8 bytes from its offset, so the type can be read directly.
    return quoted && datagram[*quoted] == kEcho6Request &&
           EchoHeaderMatches(datagram, *quoted, identifier, sequence);
}

std::uint32_t RoundTripTime6(std::span<const std::uint8_t> datagram, std::uint32_t now,
                             std::uint32_t sendTime) {
    std::optional<std::uint32_t> stamp;
    const int type = datagram.size() > kIcmp6At ? datagram[kIcmp6At] : -1;
    if (type == kEcho6Reply) {
        stamp = Little32(datagram, kIcmp6At + 8);
    } else if (IsIcmp6Error(type)) {
        if (const std::optional<std::size_t> quoted = QuotedRequest6At(datagram)) {
            stamp = Little32(datagram, *quoted + 8);
        }
    }
    return TimeFromStamp(stamp, now, sendTime);
}

std::string MessageTypeText6(int type, int code, std::uint32_t mtu) {
    if (type == kPacketTooBig) return "Packet Too Big (MTU=" + std::to_string(mtu) + ")";
    return NameOf(kMessage6Names, type, code);
}

std::optional<CIcmp6ReplyFields> ReadReply6Fields(std::span<const std::uint8_t> datagram) {
    if (datagram.size() < kIcmp6At + 8) return std::nullopt;
    CIcmp6ReplyFields fields;
    fields.hopLimit = datagram[7];
    std::memcpy(fields.source.data(), &datagram[8], 16);
    fields.type = datagram[kIcmp6At];
    fields.code = datagram[kIcmp6At + 1];
    // The MTU fills bytes 44 to 47, within the 48 checked above; for other types the field stays
    // 0.
    if (fields.type == kPacketTooBig) fields.mtu = DecodeBig32(&datagram[kIcmp6At + 4]);
    return fields;
}
