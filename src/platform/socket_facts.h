// What this system's socket layer offers the program, found out when asked: the description of
// the layer, the descriptors this process may hold (RLIMIT_NOFILE), the largest UDP datagram
// over IPv4 and over IPv6, whether this user can open the two kinds of ICMP socket Ping and
// TraceRoute rest on, of each family, and set the time-to-live (hop limit) on them, and the
// IPv6 addresses of the interfaces. Failures are kept as the socket layer's codes
// (0 = success).
#pragma once

#include <string>
#include <vector>

namespace platform {

// One family's ICMP sockets as this user meets them.
struct CIcmpSocketFacts {
    int rawError = 0;       // socket(family, SOCK_RAW, protocol)
    int hopLimitError = 0;  // the time to live (hop limit) := 5 on that socket (tried on the
                            // failed one too)
    int datagramError = 0;  // socket(family, SOCK_DGRAM, protocol)

    // Ping and TraceRoute run over the family with either kind of socket.
    bool Usable() const { return rawError == 0 || datagramError == 0; }
};

struct CSocketFacts {
    std::string description;      // the layer, the kernel release and the C library
    std::string systemStatus;     // "Running"
    long long maxSockets = 0;     // the soft descriptor limit; -1: unlimited
    int maxUdpDatagram = 0;       // the largest payload of one IPv4 UDP datagram
    int maxUdp6Datagram = 0;      // the same over IPv6; 0 when no IPv6 UDP socket opens
    CIcmpSocketFacts icmp;        // AF_INET, IPPROTO_ICMP, IP_TTL
    CIcmpSocketFacts icmp6;       // AF_INET6, IPPROTO_ICMPV6, IPV6_UNICAST_HOPS
    std::vector<std::string> ipv6Addresses;  // "fd00::1 (eth0)", interface_addresses.h
};

CSocketFacts ProbeSocketFacts();

}  // namespace platform
