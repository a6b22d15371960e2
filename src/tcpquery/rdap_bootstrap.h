// CRdapBootstrap: which RDAP service answers for a query, from the registries' bootstrap files
// (the JSON service lists of the domain, IPv4, IPv6 and AS number registries, and the object
// tags that end entity handles): a domain goes to the service of its longest listed label
// suffix, an address or network to that of the longest listed network holding it, an AS number
// to that of the range holding it, an entity handle "NAME-TAG" to that of its tag. A service's
// https address is taken before a plain one. Files that are missing, too large or not such a
// list give no services of their kind.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tcpquery/rdap_query.h"

class CRdapBootstrap {
public:
    // The files of a folder: dns.json, ipv4.json, ipv6.json, asn.json and object-tags.json.
    static CRdapBootstrap FromFolder(const std::string& folder);

    // The services of one file's text; kind: kDomain (dns.json), kIPv4, kIPv6, kAutnum or
    // kEntity (object-tags.json).
    void AddServices(CRdapQuery::EKind kind, std::string_view json);

    // The service's base address ("https://rdap.example/"), empty when none is listed.
    std::string ServerFor(const CRdapQuery& query) const;

private:
    struct CService {
        std::string key;  // a label suffix or an object tag, in lower case
        std::array<std::uint8_t, 16> network{};
        int bits = -1;                      // a network's prefix length
        std::uint32_t least = 0, most = 0;  // an AS number range
        std::string url;
    };
    std::string NetworkServer(const CRdapQuery& query) const;

    std::vector<CService> m_services[5];
};
