/*
 * Converts between address text, raw bytes and the sockaddr structures, all kept in one
 * zero-initialised storage block. FromText trims the text, tries the IPv6 readers and then the
 * IPv4 one, and these build their result through FromIPv4, FromIPv6 or FromSockaddr. The accessors
 * test the stored family before they reinterpret the storage, so an empty address gives zeros and
 * an empty text. Addresses stay in network byte order; ports are converted on the way in and out.
 */
#include "platform/socket_address.h"

#include <arpa/inet.h>
#include <net/if.h>
#include <netdb.h>

#include <array>
#include <cstdint>
#include <cstring>

namespace platform {

namespace {

constexpr std::string_view kBlanks = " \t";

std::string_view TrimBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    // Text of blanks alone must stop here, because substr throws when it starts at npos.
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

std::optional<CSocketAddress> IPv4FromText(const std::string& text) {
    const in_addr_t value = inet_addr(text.c_str());
    if (value == INADDR_NONE) return std::nullopt;
    return CSocketAddress::FromIPv4(value);
}

// The C library takes an interface name as the zone of a link-local or multicast address
// only; any other address with one ("::1%lo") is read here: the address, and the index of the
// interface the zone names.
std::optional<CSocketAddress> WithNamedZone(const std::string& text) {
    // "::1%lo" splits at index 3 into the address "::1" and the interface name "lo".
    const std::size_t percent = text.find('%');
    if (percent == std::string::npos) return std::nullopt;
    in6_addr address{};
    if (inet_pton(AF_INET6, text.substr(0, percent).c_str(), &address) != 1) return std::nullopt;
    const unsigned index = if_nametoindex(text.substr(percent + 1).c_str());
    // Interface indexes start at 1, so 0 can only mean that no interface has this name.
    if (index == 0) return std::nullopt;
    std::array<std::uint8_t, 16> bytes{};
    std::memcpy(bytes.data(), &address, bytes.size());
    return CSocketAddress::FromIPv6(bytes, index);
}

// Only a text with a ":" can be an IPv6 address; getaddrinfo without look-up takes the zone.
std::optional<CSocketAddress> IPv6FromText(const std::string& text) {
    if (text.find(':') == std::string::npos) return std::nullopt;
    addrinfo hints{};
    hints.ai_family = AF_INET6;
    hints.ai_flags = AI_NUMERICHOST;
    addrinfo* found = nullptr;
    // Malformed text such as "1::2::3" fails here too; WithNamedZone then refuses it because it
    // has no "%".
    if (getaddrinfo(text.c_str(), nullptr, &hints, &found) != 0) return WithNamedZone(text);
    // FromSockaddr copies the bytes, so the result outlives the list freed on the next line.
    const CSocketAddress address = CSocketAddress::FromSockaddr(found->ai_addr, found->ai_addrlen);
    freeaddrinfo(found);
    if (address.Empty()) return std::nullopt;
    return address;
}

}  // namespace

CSocketAddress CSocketAddress::FromIPv4(std::uint32_t address, std::uint16_t port) {
    CSocketAddress result;
    sockaddr_in v4{};
    v4.sin_family = AF_INET;
    v4.sin_addr.s_addr = address;
    v4.sin_port = htons(port);
    std::memcpy(&result.m_storage, &v4, sizeof v4);
    return result;
}

CSocketAddress CSocketAddress::FromIPv6(const std::array<std::uint8_t, 16>& bytes,
                                        std::uint32_t scopeId, std::uint16_t port) {
    CSocketAddress result;
    sockaddr_in6 v6{};
    v6.sin6_family = AF_INET6;
    // The bytes are already in network order and are copied as they stand; the scope id is kept in
    // host order, and only the port is swapped.
    std::memcpy(&v6.sin6_addr, bytes.data(), bytes.size());
    v6.sin6_scope_id = scopeId;
    v6.sin6_port = htons(port);
    std::memcpy(&result.m_storage, &v6, sizeof v6);
    return result;
}

CSocketAddress CSocketAddress::FromSockaddr(const sockaddr* address, socklen_t length) {
    CSocketAddress result;
    if (address == nullptr) return result;
    // The length is checked before the copy so that no bytes past the caller's structure are read:
    // on Linux an IPv6 address needs 28 bytes, an IPv4 one 16.
    const bool v4 = address->sa_family == AF_INET && length >= sizeof(sockaddr_in);
    const bool v6 = address->sa_family == AF_INET6 && length >= sizeof(sockaddr_in6);
    if (v4) std::memcpy(&result.m_storage, address, sizeof(sockaddr_in));
    if (v6) std::memcpy(&result.m_storage, address, sizeof(sockaddr_in6));
    return result;
}

std::optional<CSocketAddress> CSocketAddress::FromText(std::string_view text) {
    text = TrimBlanks(text);
    // The parsers below take C strings and would stop at the first NUL, reading "::1" followed by
    // a NUL and more text as plain "::1".
    if (text.find('\0') != std::string_view::npos) return std::nullopt;
    if (text.size() >= 2 && text.front() == '[' && text.back() == ']') {
        return IPv6FromText(std::string(text.substr(1, text.size() - 2)));
    }
    const std::string terminated(text);
    if (auto v6 = IPv6FromText(terminated)) return v6;
    return IPv4FromText(terminated);
}

std::uint16_t CSocketAddress::Port() const {
    if (Family() == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(m_storage).sin_port);
    if (IsIPv6()) return ntohs(reinterpret_cast<const sockaddr_in6&>(m_storage).sin6_port);
    return 0;
}

void CSocketAddress::SetPort(std::uint16_t port) {
    // An empty address matches neither family, so the port is dropped and Port() stays 0.
    if (Family() == AF_INET) reinterpret_cast<sockaddr_in&>(m_storage).sin_port = htons(port);
    if (IsIPv6()) reinterpret_cast<sockaddr_in6&>(m_storage).sin6_port = htons(port);
}

std::uint32_t CSocketAddress::IPv4() const {
    if (Family() != AF_INET) return 0;
    return reinterpret_cast<const sockaddr_in&>(m_storage).sin_addr.s_addr;
}

std::array<std::uint8_t, 16> CSocketAddress::IPv6Bytes() const {
    std::array<std::uint8_t, 16> bytes{};
    if (IsIPv6()) {
        std::memcpy(bytes.data(), &reinterpret_cast<const sockaddr_in6&>(m_storage).sin6_addr,
                    bytes.size());
    }
    return bytes;
}

std::uint32_t CSocketAddress::ScopeId() const {
    return IsIPv6() ? reinterpret_cast<const sockaddr_in6&>(m_storage).sin6_scope_id : 0;
}

socklen_t CSocketAddress::Length() const {
    if (Family() == AF_INET) return sizeof(sockaddr_in);
    if (IsIPv6()) return sizeof(sockaddr_in6);
    return 0;
}

std::string CSocketAddress::Text() const {
    char text[INET6_ADDRSTRLEN + IF_NAMESIZE + 2] = {};
    if (Family() == AF_INET) {
        // IPv4() is already in network order, which is what in_addr holds, so nothing is swapped.
        const in_addr v4{IPv4()};
        inet_ntop(AF_INET, &v4, text, sizeof text);
        return text;
    }
    if (!IsIPv6()) return "";
    const auto& v6 = reinterpret_cast<const sockaddr_in6&>(m_storage);
    inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
    std::string result = text;
    if (v6.sin6_scope_id != 0) {
        // The system's parser takes an interface name as the zone of a link-local address
        // only; any other address keeps the number, so that the text reads back.
        const bool named =
            IN6_IS_ADDR_LINKLOCAL(&v6.sin6_addr) || IN6_IS_ADDR_MC_LINKLOCAL(&v6.sin6_addr);
        char name[IF_NAMESIZE] = {};
        result += '%';
        result += named && if_indextoname(v6.sin6_scope_id, name) != nullptr
                      ? std::string(name)
                      : std::to_string(v6.sin6_scope_id);
    }
    return result;
}

bool CSocketAddress::operator==(const CSocketAddress& other) const {
    // Compares field by field instead of the raw storage, so an IPv6 flow label that came in
    // through FromSockaddr does not count. Two empty addresses are equal.
    return Family() == other.Family() && Port() == other.Port() && IPv4() == other.IPv4() &&
           IPv6Bytes() == other.IPv6Bytes() && ScopeId() == other.ScopeId();
}

}  // namespace platform
