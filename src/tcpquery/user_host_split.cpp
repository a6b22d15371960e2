#include "tcpquery/user_host_split.h"

#include "foundation/host_input.h"
#include "shell/tarnwick_dlg.h"

bool SplitUserHost(const CTarnwickDlg& dlg, std::string_view text, std::string& user,
                   std::string& host) {
    if (!dlg.SmartAddressSplitting()) return false;
    std::string userPart, hostPart;
    if (!SplitUserAddress(text, userPart) ||
        !SplitHostAddress(text, hostPart, dlg.DeObfuscateAddresses())) {
        return false;
    }
    user = std::move(userPart);
    host = std::move(hostPart);
    return true;
}
