#include "addresses/ip_address.h"

#include <arpa/inet.h>

#include <cstdio>

bool CIPAddress::SetFromText(std::string_view text) {
    if (text.find('\0') != std::string_view::npos) {
        return false;
    }
    const std::string terminated(text);
    const in_addr_t value = inet_addr(terminated.c_str());
    if (value == INADDR_NONE) {
        return false;
    }
    *this = FromNetworkOrder(value);
    return true;
}

void CIPAddress::Increment() {
    SetHostOrder(HostOrder() + 1u);
}

std::string CIPAddress::Format() const {
    char text[16];
    std::snprintf(text, sizeof text, "%d.%d.%d.%d", a, b, c, d);
    return text;
}

std::uint32_t CIPAddress::NetworkOrder() const {
    return htonl(HostOrder());
}

CIPAddress CIPAddress::FromNetworkOrder(std::uint32_t value) {
    CIPAddress address;
    address.SetHostOrder(ntohl(value));
    return address;
}

std::uint32_t CIPAddress::HostOrder() const {
    return static_cast<std::uint32_t>(a) << 24 | static_cast<std::uint32_t>(b) << 16 |
           static_cast<std::uint32_t>(c) << 8 | static_cast<std::uint32_t>(d);
}

void CIPAddress::SetHostOrder(std::uint32_t value) {
    a = static_cast<std::uint8_t>(value >> 24);
    b = static_cast<std::uint8_t>(value >> 16);
    c = static_cast<std::uint8_t>(value >> 8);
    d = static_cast<std::uint8_t>(value);
}
