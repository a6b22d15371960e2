// The reverse look-up that the system would answer from its hosts file, made without the
// resolver's worker threads: when the "hosts:" line of nsswitch.conf names "files" first,
// an address that a line of the hosts file holds gets that line's names, as the system's
// look-up gives them (the first name the official one, the others its aliases, the address
// the only one). Both files are small and local; a hosts file larger than kMostHostsFile
// is left to the system's look-up.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/resolver.h"
#include "platform/socket_address.h"

namespace platform {

inline constexpr std::size_t kMostHostsFile = 64 * 1024;

// Whether a name service configuration asks the hosts file first for host names.
bool HostsFileComesFirst(std::string_view nsswitch);
// The entry of the first line of a hosts file that holds the address; false when none does.
bool FindHostsFileEntry(std::string_view hosts, const CSocketAddress& address, CHostEntry& entry);
// Both, read from /etc/nsswitch.conf and /etc/hosts.
bool SystemHostsFileEntry(const CSocketAddress& address, CHostEntry& entry);

}  // namespace platform
