// What this system's socket layer offers the program, found out when asked: the description of
// the layer, the descriptors this process may hold (RLIMIT_NOFILE), the largest UDP datagram,
// whether this user can open the two kinds of ICMP socket Ping and TraceRoute rest on and
// set the time-to-live on them, and the IPv6 addresses of the interfaces. Failures are kept as the socket layer's codes (0 = success).
#pragma once

#include <string>
#include <vector>

namespace platform {

struct CSocketFacts {
    std::string description;      // the layer, the kernel release and the C library
    std::string systemStatus;     // "Running"
    long long maxSockets = 0;     // the soft descriptor limit; -1: unlimited
    int maxUdpDatagram = 0;       // the largest payload of one IPv4 UDP datagram
    int rawIcmpError = 0;         // socket(AF_INET, SOCK_RAW, IPPROTO_ICMP)
    int ttlError = 0;             // IP_TTL := 5 on that socket (tried on the failed one too)
    int icmpDatagramError = 0;    // socket(AF_INET, SOCK_DGRAM, IPPROTO_ICMP)
    std::vector<std::string> ipv6Addresses;  // "fd00::1 (eth0)", interface_addresses.h
};

CSocketFacts ProbeSocketFacts();

}  // namespace platform
