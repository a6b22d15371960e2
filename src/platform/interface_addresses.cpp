/*
 * Walks the list from getifaddrs once, keeps the entries that pass the filters in list order, and
 * frees the list at the end.
 */
#include "platform/interface_addresses.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

namespace platform {

std::vector<CInterfaceAddress> InterfaceIPv6Addresses() {
    std::vector<CInterfaceAddress> found;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return found;
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        // getifaddrs may give an entry with no address, so the null test must come before the
        // family is read.
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET6 ||
            (entry->ifa_flags & IFF_UP) == 0) {
            continue;
        }
        const in6_addr& bytes = reinterpret_cast<const sockaddr_in6*>(entry->ifa_addr)->sin6_addr;
        if (IN6_IS_ADDR_LOOPBACK(&bytes) || IN6_IS_ADDR_LINKLOCAL(&bytes)) continue;
        found.push_back(
            {entry->ifa_name, CSocketAddress::FromSockaddr(entry->ifa_addr, sizeof(sockaddr_in6))});
    }
    ::freeifaddrs(list);
    return found;
}

}  // namespace platform
