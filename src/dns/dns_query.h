// The query message of the name-service engine: one question, built into a byte buffer, with the
// 2-byte length prefix in front when it goes over TCP. A query that is a dotted address asks for
// its reverse name (10.1.2.3 asks for 3.2.1.10.IN-ADDR.ARPA), whatever the type, and so does an
// IPv6 address, under ip6.arpa (reverse_name.h); a zone index ("%eth0") plays no part in it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/socket_address.h"

enum class EQueryError {
    None,
    NoQueryType,    // the search type asks the platform resolver, or is no type at all
    LabelTooLong,   // a label of more than 63 bytes
    NameTooLong,    // more than 255 bytes on the wire
    NoIPv6Address,  // written as an IPv6 address but none (LooksLikeIPv6)
};

struct CQueryRequest {
    std::string_view query;  // as the user typed it
    std::uint16_t type = 0;
    bool tcp = false;
    bool recursionDesired = false;
    std::uint16_t id = 0;
};

// The largest query: prefix, header, a name of 255 bytes, type and class.
inline constexpr std::size_t kMaxQueryLength = 2 + 12 + 255 + 4;

// A dotted address by the rules of inet_addr, or an IPv6 address (brackets and a zone index
// allowed); nothing for a name. Port 0.
std::optional<platform::CSocketAddress> AddressFromText(std::string_view text);

// Whether text is written as an IPv6 address is (a "[" first, or two ":" or more), so that it
// is a mistyped address when it cannot be read as one: no host name looks like that.
bool LooksLikeIPv6(std::string_view text);

// The name asked for: the query, or its reverse name when it is a dotted or an IPv6 address.
std::string QueryName(std::string_view query);
// Whether the name fits the wire's limits (labels up to the first empty one count).
EQueryError CheckQueryName(std::string_view name);
// The text shown when a query is refused for its name.
std::string_view QueryErrorText(EQueryError error);

// Builds the message into the buffer (at least kMaxQueryLength bytes) and returns its length
// with the TCP prefix; 0 with the error when it cannot be built.
std::size_t BuildQuery(const CQueryRequest& request, std::span<std::uint8_t> buffer,
                       EQueryError& error);

// Whether a datagram can be the reply to the query (a UDP message, as BuildQuery made it): its
// first question is the query's (the same name, the case of ASCII letters aside, type and class),
// or it has no question and an error RCODE, as a server answers what it could not read. A
// datagram shorter than a header cannot tell and is taken, to be shown as the malformed reply it
// is.
bool CarriesQuestion(std::span<const std::uint8_t> query, std::span<const std::uint8_t> reply);
