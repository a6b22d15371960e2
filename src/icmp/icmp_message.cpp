#include "icmp/icmp_message.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/byte_order.h"
#include "platform/icmp_transport.h"

namespace {

constexpr std::size_t kIcmpAt = 20;        // the ICMP message
constexpr std::size_t kQuotedIpAt = 28;    // the quoted IPv4 header of an error
constexpr std::size_t kQuotedIcmpAt = 48;  // the quoted request
constexpr std::uint8_t kIpv4NoOptions = 0x45;

std::optional<std::uint16_t> Little16(std::span<const std::uint8_t> bytes, std::size_t at) {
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
    return Little16(datagram, at + 4) == identifier && Little16(datagram, at + 6) == sequence;
}

struct CMessageName {
    int type;
    int code;  // -1: any code of the type
    const char* text;
};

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

}  // namespace

std::size_t BuildEchoRequest(std::span<std::uint8_t> out, std::uint16_t identifier,
                             std::uint16_t sequence, std::uint32_t stamp, int packetSize) {
    const std::size_t dataSize =
        static_cast<std::size_t>(std::clamp(packetSize, 0, kIcmpMaxPacketSize));
    const std::size_t length = 8 + dataSize;
    if (out.size() < length) return 0;
    std::uint8_t* message = out.data();
    std::uint8_t header[12] = {8, 0, 0, 0};  // type 8 (echo request), code 0, checksum 0
    EncodeLittle16(header + 4, identifier);
    EncodeLittle16(header + 6, sequence);
    EncodeLittle32(header + 8, stamp);
    std::memcpy(message, header, std::min(length, sizeof header));
    if (length > sizeof header) std::memset(message + sizeof header, 0xAA, length - sizeof header);
    const std::uint16_t checksum = platform::InternetChecksum({message, length});
    EncodeBig16(message + 2, checksum);
    return length;
}

bool MatchReply(std::span<const std::uint8_t> datagram, std::uint16_t identifier,
                std::uint16_t sequence) {
    if (datagram.size() < 28 || datagram[0] != kIpv4NoOptions) return false;
    if (EchoHeaderMatches(datagram, kIcmpAt, identifier, sequence)) return true;
    return datagram.size() >= 56 && datagram[kQuotedIpAt] == kIpv4NoOptions &&
           EchoHeaderMatches(datagram, kQuotedIcmpAt, identifier, sequence);
}

std::uint32_t RoundTripTime(std::span<const std::uint8_t> datagram, std::uint32_t now,
                            std::uint32_t sendTime) {
    std::optional<std::uint32_t> stamp;
    const int type = datagram.size() > kIcmpAt ? datagram[kIcmpAt] : -1;
    if ((type == 0 || type == 8) && datagram.size() >= 32) {
        stamp = Little32(datagram, kIcmpAt + 8);
    } else if ((type == 3 || type == 4 || type == 5 || type == 11 || type == 12) &&
               datagram.size() >= 60) {
        stamp = Little32(datagram, kQuotedIcmpAt + 8);
    }
    const std::uint32_t fromStamp = now - stamp.value_or(sendTime);
    const std::uint32_t fromSendTime = now - sendTime;
    return fromSendTime + 500 < fromStamp ? fromSendTime : fromStamp;
}

std::string MessageTypeText(int type, int code) {
    for (const CMessageName& name : kMessageNames) {
        if (name.type == type && (name.code == code || name.code == -1)) return name.text;
    }
    char text[64];
    std::snprintf(text, sizeof text, "Undefined Message (Type=%d, Code=%d)", type, code);
    return text;
}

std::optional<CIcmpReplyFields> ReadReplyFields(std::span<const std::uint8_t> datagram) {
    if (datagram.size() < 28) return std::nullopt;
    CIcmpReplyFields fields;
    fields.ttl = datagram[8];
    std::memcpy(&fields.source, &datagram[12], 4);
    fields.type = datagram[kIcmpAt];
    fields.code = datagram[kIcmpAt + 1];
    return fields;
}
