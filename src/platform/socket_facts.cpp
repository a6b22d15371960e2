/*
 * Finds out what the system allows by trying it: it reads names and limits, then opens short-lived
 * sockets and closes them again. A refused socket becomes a code or a zero in the result and does
 * not stop the remaining probes, so the caller gets a filled structure and no separate failure.
 */
#include "platform/socket_facts.h"

#include <gnu/libc-version.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "platform/interface_addresses.h"
#include "platform/socket_errors.h"

namespace platform {
namespace {

// An IPv4 datagram holds at most 65535 bytes, of which its header takes 20 and UDP's 8. The
// payload of an IPv6 datagram holds at most 65535 bytes without its own header of 40.
constexpr int kLargestUdpPayload = 65535 - 20 - 8;
// This gives 65527 bytes, against 65507 over IPv4.
constexpr int kLargestUdp6Payload = 65535 - 8;

// Sets fd in both cases, to -1 on failure, so callers must test it before closing. errno is read
// straight after the call, before anything can change it.
int OpenError(int family, int type, int protocol, int& fd) {
    fd = ::socket(family, type | SOCK_CLOEXEC, protocol);
    return fd < 0 ? ErrorFromErrno(errno) : 0;
}

// The level and option are parameters because the time to live has a different name in each
// family; one body then serves both.
CIcmpSocketFacts ProbeIcmp(int family, int protocol, int level, int hopLimitOption) {
    CIcmpSocketFacts facts;
    int raw = -1;
    facts.rawError = OpenError(family, SOCK_RAW, protocol, raw);
    const int hops = 5;
    // When the raw socket did not open, raw is -1 and this call fails with EBADF, so hopLimitError
    // becomes 10009 beside the real cause in rawError.
    facts.hopLimitError = ::setsockopt(raw, level, hopLimitOption, &hops, sizeof hops) == 0
                              ? 0
                              : ErrorFromErrno(errno);
    if (raw >= 0) ::close(raw);
    int datagram = -1;
    facts.datagramError = OpenError(family, SOCK_DGRAM, protocol, datagram);
    if (datagram >= 0) ::close(datagram);
    return facts;
}

}  // namespace

CSocketFacts ProbeSocketFacts() {
    CSocketFacts facts;
    utsname name{};
    const std::string release = ::uname(&name) == 0 ? name.release : "?";
    facts.description = "Tarnwick socket layer on BSD sockets, Linux " + release + ", GNU C library " +
                        gnu_get_libc_version();
    facts.systemStatus = "Running";
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0) {
        // The unlimited value is tested before the conversion, and a larger finite limit is cut to
        // LLONG_MAX so that it cannot turn negative. If getrlimit fails, maxSockets stays 0.
        facts.maxSockets = limit.rlim_cur == RLIM_INFINITY
                               ? -1
                               : static_cast<long long>(limit.rlim_cur < LLONG_MAX ? limit.rlim_cur
                                                                                   : LLONG_MAX);
    }
    facts.maxUdpDatagram = kLargestUdpPayload;
    int udp6 = -1;
    // On failure there is nothing to close, and maxUdp6Datagram keeps its 0.
    if (OpenError(AF_INET6, SOCK_DGRAM, IPPROTO_UDP, udp6) == 0) {
        facts.maxUdp6Datagram = kLargestUdp6Payload;
        ::close(udp6);
    }
    facts.icmp = ProbeIcmp(AF_INET, IPPROTO_ICMP, IPPROTO_IP, IP_TTL);
    facts.icmp6 = ProbeIcmp(AF_INET6, IPPROTO_ICMPV6, IPPROTO_IPV6, IPV6_UNICAST_HOPS);
    for (const CInterfaceAddress& entry : InterfaceIPv6Addresses()) {
        facts.ipv6Addresses.push_back(entry.address.Text() + " (" + entry.interfaceName + ")");
    }
    return facts;
}

}  // namespace platform
