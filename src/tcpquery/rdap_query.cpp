/*
 * Sorts a typed query into one kind by trying the strictest form first: address or network, then
 * AS number, then anything with a dot as a domain, and the rest as an entity handle. The order
 * matters, since an IPv4 address also has dots and would otherwise pass for a domain. Each branch
 * fills in the kind and the lookup path, with helpers that check networks and escape names.
 */
#include "tcpquery/rdap_query.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>
#include <charconv>

#include "foundation/format_text.h"
#include "foundation/text_compare.h"
#include "foundation/text_trim.h"

namespace {

std::string PathText(std::string_view text) {
    std::string path;
    // The bytes are taken as unsigned because isalnum is undefined for negative values other than
    // EOF, and so that 0xC3 is written as %C3.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == ':') {
            path += static_cast<char>(c);
        } else {
            path += FormatText("%%%02X", c);
        }
    }
    return path;
}

// An address with an optional "/length": true when it is one of family's.
bool IsNetwork(int family, std::string_view text) {
    const std::size_t slash = text.find('/');
    const std::string address(text.substr(0, slash));
    unsigned char bytes[16];
    if (inet_pton(family, address.c_str(), bytes) != 1) return false;
    if (slash == std::string_view::npos) return true;
    const std::string_view length = text.substr(slash + 1);
    int bits = -1;
    const auto [end, error] = std::from_chars(length.data(), length.data() + length.size(), bits);
    const int most = family == AF_INET ? 32 : 128;
    // The number must use up the whole text after the slash: "24x" stops early, an empty length is
    // an error, and -1 parses but fails the range.
    return error == std::errc() && end == length.data() + length.size() && bits >= 0 &&
           bits <= most;
}

}  // namespace

std::optional<CRdapQuery> ClassifyRdapQuery(std::string_view typed) {
    const std::string text = TrimmedText(typed);
    if (text.empty()) return std::nullopt;
    CRdapQuery query;
    query.text = text;
    using EKind = CRdapQuery::EKind;
    if (IsNetwork(AF_INET, text) || IsNetwork(AF_INET6, text)) {
        query.kind = IsNetwork(AF_INET, text) ? EKind::kIPv4 : EKind::kIPv6;
        query.path = "ip/" + text;  // checked: digits, hex, ":", "." and the "/" of a length
        return query;
    }
    // Without this stop an IPv4 network with length 33 would go on to the domain branch, as it has
    // dots, and an IPv6 one with 129 to the entity branch.
    if (text.find('/') != std::string::npos &&
        (text.find(':') != std::string::npos ||
         std::isdigit(static_cast<unsigned char>(text[0])))) {
        return std::nullopt;  // a network whose length does not fit its address
    }
    // At least one digit must follow, and nothing but digits: "AS" and "ASSOCIATION" go on as
    // handles.
    const bool asLike =
        text.size() > 2 && std::toupper(static_cast<unsigned char>(text[0])) == 'A' &&
        std::toupper(static_cast<unsigned char>(text[1])) == 'S' &&
        std::all_of(text.begin() + 2, text.end(), [](unsigned char c) { return std::isdigit(c); });
    if (asLike) {
        const auto [end, error] =
            std::from_chars(text.data() + 2, text.data() + text.size(), query.number);
        // 4294967296 is one past what the 32-bit number holds, so from_chars reports an error and
        // the query is refused rather than treated as a handle.
        if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
        query.kind = EKind::kAutnum;
        query.text = std::to_string(query.number);
        query.path = "autnum/" + query.text;
        return query;
    }
    if (text.find('.') != std::string::npos) {
        query.kind = EKind::kDomain;
        query.text = LowerCaseText(text);
        if (query.text.back() == '.') query.text.pop_back();
        query.path = "domain/" + PathText(query.text);
        return query;
    }
    query.kind = EKind::kEntity;
    query.path = "entity/" + PathText(text);
    return query;
}

const char* RdapKindName(CRdapQuery::EKind kind) {
    switch (kind) {
        case CRdapQuery::EKind::kDomain:
            return "domain";
        case CRdapQuery::EKind::kIPv4:
            return "IPv4 address";
        case CRdapQuery::EKind::kIPv6:
            return "IPv6 address";
        case CRdapQuery::EKind::kAutnum:
            return "autonomous system";
        case CRdapQuery::EKind::kEntity:
            return "entity";
    }
    return "";
}
