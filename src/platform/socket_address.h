// CSocketAddress: one IPv4 or IPv6 socket address, as the engines connect to, send to, receive
// from and show it. It holds a sockaddr_in or a sockaddr_in6 (an IPv6 zone index as its scope
// id) by value; an empty one (family 0) stands for "no address".
#pragma once

#include <netinet/in.h>
#include <sys/socket.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class CSocketAddress {
public:
    CSocketAddress() = default;
    // address in network byte order; port in host byte order.
    static CSocketAddress FromIPv4(std::uint32_t address, std::uint16_t port = 0);
    static CSocketAddress FromIPv6(const std::array<std::uint8_t, 16>& bytes,
                                   std::uint32_t scopeId = 0, std::uint16_t port = 0);
    // What a call filled in (recvfrom, getsockname, getaddrinfo); empty for another family or
    // a length too short for the family's structure.
    static CSocketAddress FromSockaddr(const sockaddr* address, socklen_t length);
    // An address written as text: IPv4 by the rules of inet_addr ("10.1", hexadecimal and
    // octal parts; 255.255.255.255 is not taken, as inet_addr cannot tell it from failure);
    // IPv6 in brackets or not, with a zone index after "%" (an interface name or number,
    // "fe80::1%eth0"). Blanks and tabs on both sides are ignored. Nothing for any other text
    // (a host name, "[::1]:79", an unknown interface).
    static std::optional<CSocketAddress> FromText(std::string_view text);

    int Family() const { return m_storage.ss_family; }  // AF_INET, AF_INET6 or 0
    bool Empty() const { return Family() == 0; }
    bool IsIPv6() const { return Family() == AF_INET6; }
    // Host byte order; 0 for an empty address.
    std::uint16_t Port() const;
    void SetPort(std::uint16_t port);
    // The IPv4 address in network byte order; 0 for any other family.
    std::uint32_t IPv4() const;
    // The sixteen bytes of an IPv6 address (all zero for any other family) and its scope id.
    std::array<std::uint8_t, 16> IPv6Bytes() const;
    std::uint32_t ScopeId() const;

    // For connect, sendto and bind; Length() is 0 for an empty address.
    const sockaddr* Get() const { return reinterpret_cast<const sockaddr*>(&m_storage); }
    socklen_t Length() const;

    // "a.b.c.d", or the IPv6 text in its shortest form ("2001:db8::1"), with "%" and the
    // zone (the interface name, or its number when no interface has it) for a scoped address;
    // "" for an empty address. No port, no brackets.
    std::string Text() const;

    // Same family, address, scope and port.
    bool operator==(const CSocketAddress& other) const;

private:
    sockaddr_storage m_storage{};
};

}  // namespace platform
