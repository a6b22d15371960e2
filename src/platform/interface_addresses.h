// The IPv6 addresses of this machine's network interfaces (getifaddrs), as the Winsock
// Information dialog and Local Info list them beside the IPv4 ones the host name gives: the
// addresses others may reach it at, so neither the loopback address ::1 nor the link-local
// ones (fe80::/10), as the IPv4 lists leave out 127.0.0.1.
#pragma once

#include <string>
#include <vector>

#include "platform/socket_address.h"

namespace platform {

struct CInterfaceAddress {
    std::string interfaceName;  // "eth0"
    CSocketAddress address;
};

// The addresses of the interfaces that are up, in the order the system gives them; none when
// the system cannot tell.
std::vector<CInterfaceAddress> InterfaceIPv6Addresses();

}  // namespace platform
