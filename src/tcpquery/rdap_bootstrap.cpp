/*
 * Finds the RDAP server for a query from registry files in JSON, one for each kind of query.
 * Loading turns each key into an entry with its server address, parsed into a network or number
 * range where the kind needs it, and drops entries that cannot be read. A look-up then scans the
 * entries of its kind: the longest match wins for networks and domains, the first match for
 * numbers and tags. An empty string means that no server is known.
 */
#include "tcpquery/rdap_bootstrap.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "foundation/text_compare.h"

namespace {

constexpr std::size_t kMostFileSize = 8 * 1024 * 1024;

// The https address of a service's list, else its first; with a final "/".
std::string PickUrl(const nlohmann::json& urls) {
    std::string picked;
    for (const auto& url : urls) {
        if (!url.is_string()) continue;
        const std::string text = url.get<std::string>();
        if (picked.empty() ||
            (text.rfind("https://", 0) == 0 && picked.rfind("https://", 0) != 0)) {
            picked = text;
        }
    }
    if (!picked.empty() && picked.back() != '/') picked += '/';
    return picked;
}

bool ReadNetwork(int family, const std::string& text, std::array<std::uint8_t, 16>& bytes,
                 int& bits) {
    const std::size_t slash = text.find('/');
    if (slash == std::string::npos) return false;
    if (inet_pton(family, text.substr(0, slash).c_str(), bytes.data()) != 1) return false;
    const char* first = text.data() + slash + 1;
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(first, last, bits);
    // Testing end against last refuses trailing text such as "/8x". The upper bound also keeps
    // Holds inside the 16 bytes.
    return error == std::errc() && end == last && bits >= 0 &&
           bits <= (family == AF_INET ? 32 : 128);
}

// "64512-65534" gives both ends, a single "64512" gives a range of one, and "5-3" is refused.
// Numbers that do not fit 32 bits are refused by std::from_chars.
bool ReadRange(const std::string& text, std::uint32_t& least, std::uint32_t& most) {
    const std::size_t dash = text.find('-');
    const char* last = text.data() + text.size();
    const char* split = dash == std::string::npos ? last : text.data() + dash;
    auto [end, error] = std::from_chars(text.data(), split, least);
    if (error != std::errc() || end != split) return false;
    most = least;
    if (split == last) return true;
    auto [end2, error2] = std::from_chars(split + 1, last, most);
    return error2 == std::errc() && end2 == last && least <= most;
}

bool Holds(const std::array<std::uint8_t, 16>& network, int bits,
           const std::array<std::uint8_t, 16>& address) {
    for (int bit = 0; bit < bits; ++bit) {
        const int mask = 0x80 >> (bit % 8);
        if ((network[bit / 8] & mask) != (address[bit / 8] & mask)) return false;
    }
    return true;
}

}  // namespace

CRdapBootstrap CRdapBootstrap::FromFolder(const std::string& folder) {
    using EKind = CRdapQuery::EKind;
    const std::pair<EKind, const char*> files[] = {{EKind::kDomain, "dns.json"},
                                                   {EKind::kIPv4, "ipv4.json"},
                                                   {EKind::kIPv6, "ipv6.json"},
                                                   {EKind::kAutnum, "asn.json"},
                                                   {EKind::kEntity, "object-tags.json"}};
    CRdapBootstrap bootstrap;
    for (const auto& [kind, name] : files) {
        const std::string path = folder + "/" + name;
        std::error_code error;
        const auto size = std::filesystem::file_size(path, error);
        // A missing or oversized file is skipped, so the other kinds still load and only this one
        // finds no server.
        if (error || size > kMostFileSize) continue;
        std::ifstream file(path, std::ios::binary);
        std::string text(static_cast<std::size_t>(size), '\0');
        file.read(text.data(), static_cast<std::streamsize>(text.size()));
        // Cut to what was really read: a file that could not be opened gives an empty text, which
        // AddServices ignores.
        text.resize(static_cast<std::size_t>(std::max<std::streamsize>(0, file.gcount())));
        bootstrap.AddServices(kind, text);
    }
    return bootstrap;
}

// Adds to the entries already there, so a second call for the same kind extends the list.
// Malformed parts are passed over one by one and do not spoil the rest.
void CRdapBootstrap::AddServices(CRdapQuery::EKind kind, std::string_view json) {
    using EKind = CRdapQuery::EKind;
    // With exceptions off, a parse error gives a discarded value, which is no object and returns
    // on the next line.
    const nlohmann::json root = nlohmann::json::parse(json, nullptr, false);
    if (!root.is_object()) return;
    const auto services = root.find("services");
    if (services == root.end() || !services->is_array()) return;
    // An object tag's service is [registrant, [tags], [urls]]; the others' [[keys], [urls]].
    const std::size_t keysAt = kind == EKind::kEntity ? 1 : 0;
    for (const auto& service : *services) {
        // Two elements are needed from keysAt on, so an entity service must have at least 3 and
        // the others 2.
        if (!service.is_array() || service.size() < keysAt + 2) continue;
        const nlohmann::json& keys = service[keysAt];
        const std::string url = PickUrl(service[keysAt + 1]);
        if (!keys.is_array() || url.empty()) continue;
        for (const auto& key : keys) {
            if (!key.is_string()) continue;
            CService entry;
            // Keys are kept in lower case because the look-ups compare them byte by byte.
            entry.key = LowerCaseText(key.get<std::string>());
            entry.url = url;
            const bool good =
                kind == EKind::kIPv4   ? ReadNetwork(AF_INET, entry.key, entry.network, entry.bits)
                : kind == EKind::kIPv6 ? ReadNetwork(AF_INET6, entry.key, entry.network, entry.bits)
                : kind == EKind::kAutnum ? ReadRange(entry.key, entry.least, entry.most)
                                         : true;
            if (good) m_services[static_cast<int>(kind)].push_back(std::move(entry));
        }
    }
}

std::string CRdapBootstrap::NetworkServer(const CRdapQuery& query) const {
    const bool v4 = query.kind == CRdapQuery::EKind::kIPv4;
    // Only the address before a slash is looked up; without a slash, find returns npos and the
    // whole text is taken.
    const std::string address = query.text.substr(0, query.text.find('/'));
    std::array<std::uint8_t, 16> bytes{};
    if (inet_pton(v4 ? AF_INET : AF_INET6, address.c_str(), bytes.data()) != 1) return {};
    const CService* best = nullptr;
    for (const CService& service : m_services[static_cast<int>(query.kind)]) {
        if (Holds(service.network, service.bits, bytes) && (!best || service.bits > best->bits)) {
            best = &service;
        }
    }
    return best ? best->url : std::string();
}

std::string CRdapBootstrap::ServerFor(const CRdapQuery& query) const {
    using EKind = CRdapQuery::EKind;
    const auto& services = m_services[static_cast<int>(query.kind)];
    switch (query.kind) {
        case EKind::kIPv4:
        case EKind::kIPv6:
            return NetworkServer(query);
        case EKind::kAutnum:
            for (const CService& service : services) {
                // Both ends belong to the range.
                if (query.number >= service.least && query.number <= service.most)
                    return service.url;
            }
            return {};
        case EKind::kDomain: {
            const CService* best = nullptr;
            for (const CService& service : services) {
                const std::string& name = query.text;
                const std::string& key = service.key;
                // A key matches whole labels only: "uk" fits "example.uk" but not "exampleuk",
                // where no dot stands before it. The size test comes first so that the index of
                // that dot cannot fall below zero. The query's text is compared as it stands, so
                // it must already be in lower case.
                const bool matches =
                    name == key || (name.size() > key.size() &&
                                    name.compare(name.size() - key.size(), key.size(), key) == 0 &&
                                    name[name.size() - key.size() - 1] == '.');
                // For "example.co.uk" the key "co.uk" wins over "uk", whatever their order in the
                // file.
                if (matches && (!best || key.size() > best->key.size())) best = &service;
            }
            return best ? best->url : std::string();
        }
        case EKind::kEntity: {
            // The tag is what follows the last dash: "AB-12-TAG" is looked up as "tag". A handle
            // without a dash has no tag and so no server.
            const std::size_t dash = query.text.rfind('-');
            if (dash == std::string::npos) return {};
            const std::string tag = LowerCaseText(query.text.substr(dash + 1));
            for (const CService& service : services) {
                if (service.key == tag) return service.url;
            }
            return {};
        }
    }
    return {};
}
