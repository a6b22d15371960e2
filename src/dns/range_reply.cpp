/*
 * Walks a DNS reply with one offset that the reads move on: past the header and the question to
 * the first answer, whose owner name becomes the address.
 */
#include "dns/range_reply.h"

#include <string_view>

#include "dns/dns_display.h"
#include "dns/dns_reader.h"
#include "dns/reverse_name.h"
#include "platform/socket_address.h"

std::string AddressFromReverseName(std::string name) {
    if (const auto ipv6 = IPv6FromReverseName(name))
        return platform::CSocketAddress::FromIPv6(*ipv6, 0, 0).Text();
    std::string address;
    std::string_view rest = name;
    for (;;) {
        // At the end of the name this is npos, and substr then takes all that is left.
        std::size_t digits = rest.find_first_not_of("0123456789");
        std::string_view run = rest.substr(0, digits);
        if (run.empty()) break;
        // Each run goes in front: 7, then 1.7, then 168.1.7, then 192.168.1.7.
        address = std::string(run) + (address.empty() ? "" : ".") + address;
        rest.remove_prefix(run.size());
        if (rest.starts_with('.')) rest.remove_prefix(1);
    }
    return address;
}

CRangeAnswer ParseRangeReply(std::span<const std::uint8_t> message) {
    CRangeAnswer answer;
    CDNSReader reader(message);
    std::size_t at = 4;
    std::uint16_t qdcount = 0, ancount = 0, type = 0;
    std::string name;
    if (!reader.U16(at, qdcount) || !reader.U16(at, ancount)) return answer;
    at = 12;
    if (qdcount != 0 && !(reader.DecodeName(at, name) && reader.Skip(at, 4))) return answer;
    if (ancount == 0 || at >= reader.Size() || !reader.DecodeName(at, name)) return answer;
    answer.address = AddressFromReverseName(name);
    // The eight bytes skipped are class, TTL and data length, which stand between type and data.
    if (!reader.U16(at, type) || type != kTypePTR || !reader.Skip(at, 8)) return answer;
    if (reader.DecodeName(at, name)) answer.hostName = name;
    return answer;
}
