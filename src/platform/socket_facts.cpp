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

// An IPv4 datagram holds at most 65535 bytes, of which its header takes 20 and UDP's 8.
constexpr int kLargestUdpPayload = 65535 - 20 - 8;

int OpenError(int type, int& fd) {
    fd = ::socket(AF_INET, type | SOCK_CLOEXEC, IPPROTO_ICMP);
    return fd < 0 ? ErrorFromErrno(errno) : 0;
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
        facts.maxSockets = limit.rlim_cur == RLIM_INFINITY
                               ? -1
                               : static_cast<long long>(limit.rlim_cur < LLONG_MAX ? limit.rlim_cur
                                                                                   : LLONG_MAX);
    }
    facts.maxUdpDatagram = kLargestUdpPayload;

    int raw = -1;
    facts.rawIcmpError = OpenError(SOCK_RAW, raw);
    const int ttl = 5;
    facts.ttlError =
        ::setsockopt(raw, IPPROTO_IP, IP_TTL, &ttl, sizeof ttl) == 0 ? 0 : ErrorFromErrno(errno);
    if (raw >= 0) ::close(raw);

    int datagram = -1;
    facts.icmpDatagramError = OpenError(SOCK_DGRAM, datagram);
    if (datagram >= 0) ::close(datagram);
    for (const CInterfaceAddress& entry : InterfaceIPv6Addresses()) {
        facts.ipv6Addresses.push_back(entry.address.Text() + " (" + entry.interfaceName + ")");
    }
    return facts;
}

}  // namespace platform
