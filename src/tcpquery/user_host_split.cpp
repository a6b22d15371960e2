/*
 * Takes a typed address apart into user and host, or returns false.
 */
#include "tcpquery/user_host_split.h"

#include "foundation/host_input.h"

bool SplitUserHost(const CHostInputOptions& options, std::string_view text, std::string& user,
                   std::string& host) {
    if (!options.smartAddressSplitting) return false;
    // Filled first, so a failed split leaves the caller's strings as they were.
    std::string userPart, hostPart;
    if (!SplitUserAddress(text, userPart) ||
        !SplitHostAddress(text, hostPart, options.deObfuscateAddresses)) {
        return false;
    }
    user = std::move(userPart);
    host = std::move(hostPart);
    return true;
}
