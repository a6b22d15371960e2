// What an RDAP query asks for, told from its text: an IPv4 or IPv6 address or network
// ("192.0.2.1", "2001:db8::/32"), an autonomous system number ("AS64500"), a domain (a name
// with a dot) or else an entity handle ("EXAMPLE-REG"), and the path of the lookup that asks
// for it ("domain/example.test", "ip/192.0.2.0/24", "autnum/64500", "entity/EXAMPLE-REG"),
// every byte of a domain or handle that a URL path may not carry as it is written as %XX.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct CRdapQuery {
    enum class EKind { kDomain, kIPv4, kIPv6, kAutnum, kEntity };
    EKind kind = EKind::kDomain;
    std::string text;          // the query as looked up: a domain in lower case, an AS's number
    std::uint32_t number = 0;  // the autonomous system number
    std::string path;
};

// Nothing for an empty query, a network with a prefix length its family cannot have, or an AS
// number past 32 bits.
std::optional<CRdapQuery> ClassifyRdapQuery(std::string_view text);
// "domain", "IPv4 address", ... for the texts that say what was asked.
const char* RdapKindName(CRdapQuery::EKind kind);
