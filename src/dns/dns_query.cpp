/*
 * Turns what the user typed into the bytes of one DNS question and later judges whether a reply
 * belongs to it. BuildQuery takes the name from QueryName, has CheckQueryName pass it, and only
 * then writes header, labels, type and class. Checking and writing cut the name with the same
 * ForEachLabel, so the size that was checked is the size that is written. CarriesQuestion compares
 * those same question bytes with the start of a reply.
 */
#include "dns/dns_query.h"

#include <algorithm>

#include "dns/reverse_name.h"
#include "addresses/ip_address.h"
#include "platform/byte_order.h"

namespace {

// Calls visit(label) for each label up to the first empty one.
template <typename Visit>
void ForEachLabel(std::string_view name, Visit visit) {
    while (!name.empty()) {
        std::size_t dot = name.find('.');
        std::string_view label = name.substr(0, dot);
        if (label.empty()) return;
        visit(label);
        if (dot == std::string_view::npos) return;
        name.remove_prefix(dot + 1);
    }
}

}  // namespace

std::optional<platform::CSocketAddress> AddressFromText(std::string_view text) {
    CIPAddress ipv4;
    if (ipv4.SetFromText(text)) return platform::CSocketAddress::FromIPv4(ipv4.NetworkOrder(), 0);
    auto address = platform::CSocketAddress::FromText(text);
    if (address && address->IsIPv6()) return address;
    return std::nullopt;
}

bool LooksLikeIPv6(std::string_view text) {
    return text.starts_with('[') || std::count(text.begin(), text.end(), ':') >= 2;
}

std::string QueryName(std::string_view query) {
    const auto address = AddressFromText(query);
    if (!address) return std::string(query);
    if (address->IsIPv6()) return IPv6ReverseName(address->IPv6Bytes());
    std::string reverse;
    // The pieces come from the typed text, not from the parsed address, so the short form "10.1"
    // gives "1.10." and is not filled up to four parts.
    ForEachLabel(query,
                 [&](std::string_view piece) { reverse.insert(0, std::string(piece) + "."); });
    return reverse + "IN-ADDR.ARPA";
}

EQueryError CheckQueryName(std::string_view name) {
    // A valid IPv6 address has already become a nibble name without colons in QueryName, so what
    // still looks like one here could not be read.
    if (LooksLikeIPv6(name)) return EQueryError::NoIPv6Address;
    EQueryError error = EQueryError::None;
    // Starts at 1 for the closing zero byte; "a.b" then adds 2 for each label and comes to 5.
    std::size_t wire = 1;
    ForEachLabel(name, [&](std::string_view label) {
        if (label.size() > 63) error = EQueryError::LabelTooLong;
        wire += 1 + label.size();
    });
    if (error == EQueryError::None && wire > 255) error = EQueryError::NameTooLong;
    return error;
}

std::string_view QueryErrorText(EQueryError error) {
    switch (error) {
        case EQueryError::LabelTooLong:
            return "The query cannot be sent: a label of the name is longer than 63 bytes";
        case EQueryError::NameTooLong:
            return "The query cannot be sent: the name is longer than 255 bytes";
        case EQueryError::NoIPv6Address:
            return "The query cannot be sent: it is written as an IPv6 address but is none";
        case EQueryError::NoQueryType:
            return "Internal Error: Undefined record type in NSLookUp";
        case EQueryError::None:
            break;
    }
    return {};
}

std::size_t BuildQuery(const CQueryRequest& request, std::span<std::uint8_t> buffer,
                       EQueryError& error) {
    const std::string name = QueryName(request.query);
    error = request.type == 0 ? EQueryError::NoQueryType : CheckQueryName(name);
    // Asking for the full maximum here lets the writes below go without checks of their own.
    if (error != EQueryError::None || buffer.size() < kMaxQueryLength) return 0;
    std::uint8_t* start = buffer.data();
    std::uint8_t* at = start + (request.tcp ? 2 : 0);
    EncodeBig16(at, request.id);
    at[2] = request.recursionDesired ? 0x01 : 0x00;
    at[3] = 0x00;
    EncodeBig16(at + 4, 1);
    EncodeBig16(at + 6, 0);
    EncodeBig16(at + 8, 0);
    EncodeBig16(at + 10, 0);
    at += 12;
    ForEachLabel(name, [&](std::string_view label) {
        *at++ = static_cast<std::uint8_t>(label.size());
        for (char c : label) *at++ = static_cast<std::uint8_t>(c);
    });
    *at++ = 0;
    EncodeBig16(at, request.type);
    EncodeBig16(at + 2, 1);
    at += 4;
    const std::size_t total = static_cast<std::size_t>(at - start);
    // The prefix does not count itself: 23 bytes in all for "a.b" give 21.
    if (request.tcp) EncodeBig16(start, static_cast<std::uint16_t>(total - 2));
    return total;
}

bool CarriesQuestion(std::span<const std::uint8_t> query, std::span<const std::uint8_t> reply) {
    constexpr std::size_t kHeader = 12;
    constexpr std::size_t kTypeAndClass = 4;
    if (reply.size() < kHeader) return true;
    if (DecodeBig16(&reply[4]) == 0) return (reply[3] & 0x0F) != 0;
    // The shortest question is a root name of one byte plus type and class, which makes 17 bytes
    // with the header.
    if (query.size() < kHeader + kTypeAndClass + 1) return false;
    const std::size_t length = query.size() - kHeader;
    if (reply.size() < kHeader + length) return false;
    const auto lower = [](std::uint8_t c) {
        return c >= 'A' && c <= 'Z' ? static_cast<std::uint8_t>(c + ('a' - 'A')) : c;
    };
    const std::size_t name = length - kTypeAndClass;
    for (std::size_t i = 0; i < length; ++i) {
        const std::uint8_t asked = query[kHeader + i];
        const std::uint8_t got = reply[kHeader + i];
        // Only the name is folded, since folding type 65 would make it equal to type 97. Length
        // bytes are at most 63, below 'A', so folding leaves them alone.
        if (i < name ? lower(asked) != lower(got) : asked != got) return false;
    }
    return true;
}
