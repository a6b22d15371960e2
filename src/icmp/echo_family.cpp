#include "icmp/echo_family.h"

#include <netinet/in.h>

#include "foundation/host_input.h"
#include "addresses/ip_address.h"
#include "icmp/icmp_message.h"

using platform::CSocketAddress;

namespace {

std::optional<CEchoAnswer> ReadIPv4(std::span<const std::uint8_t> datagram, const CSocketAddress&) {
    const std::optional<CIcmpReplyFields> fields = ReadReplyFields(datagram);
    if (!fields) return std::nullopt;
    return CEchoAnswer{fields->ttl, CSocketAddress::FromIPv4(fields->source, 0),
                       MessageTypeText(fields->type, fields->code), fields->type == 0};
}

std::optional<CEchoAnswer> ReadIPv6(std::span<const std::uint8_t> datagram,
                                    const CSocketAddress& from) {
    const std::optional<CIcmp6ReplyFields> fields = ReadReply6Fields(datagram);
    if (!fields) return std::nullopt;
    CSocketAddress source = CSocketAddress::FromIPv6(fields->source);
    if (from.IsIPv6() && from.IPv6Bytes() == source.IPv6Bytes()) {
        source = CSocketAddress::FromIPv6(fields->source, from.ScopeId());
    }
    return CEchoAnswer{fields->hopLimit, source,
                       MessageTypeText6(fields->type, fields->code, fields->mtu),
                       fields->type == 129};
}

}  // namespace

const CEchoFamily kEchoIPv4 = {
    .family = AF_INET,
    .protocol = IPPROTO_ICMP,
    .optionLevel = IPPROTO_IP,
    .hopLimitOption = IP_TTL,
    .hopLimitCall = "setsockopt(IP_TTL)",
    .dontFragmentOption = IP_MTU_DISCOVER,
    .dontFragmentValue = IP_PMTUDISC_DO,
    .dontFragmentCall = "setsockopt(IP_DONTFRAGMENT)",
    .sequenceAt = 26,
    .quotedRequestAt = QuotedRequestAt,
    .build = BuildEchoRequest,
    .match = MatchReply,
    .roundTrip = RoundTripTime,
    .read = ReadIPv4,
};

const CEchoFamily kEchoIPv6 = {
    .family = AF_INET6,
    .protocol = IPPROTO_ICMPV6,
    .optionLevel = IPPROTO_IPV6,
    .hopLimitOption = IPV6_UNICAST_HOPS,
    .hopLimitCall = "setsockopt(IPV6_UNICAST_HOPS)",
    .dontFragmentOption = IPV6_DONTFRAG,
    .dontFragmentValue = 1,
    .dontFragmentCall = "setsockopt(IPV6_DONTFRAG)",
    .sequenceAt = 46,
    .quotedRequestAt = QuotedRequest6At,
    .build = BuildEcho6Request,
    .match = MatchReply6,
    .roundTrip = RoundTripTime6,
    .read = ReadIPv6,
};

bool CEchoFamily::SetOption(platform::CSocketLayer& sockets, platform::SOCKET socket, int option,
                            int value) const {
    return sockets.SetSockOpt(socket, optionLevel, option, &value, sizeof value) !=
           platform::SOCKET_ERROR;
}

const CEchoFamily& EchoFamilyOf(const CSocketAddress& target) {
    return target.IsIPv6() ? kEchoIPv6 : kEchoIPv4;
}

std::optional<CSocketAddress> EchoAddressFromText(const std::string& text) {
    CIPAddress address;
    if (address.SetFromText(text)) return CSocketAddress::FromIPv4(address.NetworkOrder(), 0);
    if (!IsIPv6Literal(text)) return std::nullopt;
    return CSocketAddress::FromText(text);
}

std::array<std::uint16_t, 2> EchoSequencesOf(std::span<const std::uint8_t> datagram,
                                             const CEchoFamily& family) {
    auto at = [&](std::size_t offset) -> std::uint16_t {
        if (datagram.size() < offset + 2) return 0;
        return static_cast<std::uint16_t>(datagram[offset] | datagram[offset + 1] << 8);
    };
    const std::optional<std::size_t> quoted = family.quotedRequestAt(datagram);
    return {at(family.sequenceAt), quoted ? at(*quoted + 6) : std::uint16_t{0}};
}
