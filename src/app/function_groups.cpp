#include "app/function_groups.h"

#include <memory>

#include "keepalive/keep_alive_group.h"
#include "dbscan/db_scanner_group.h"
#include "dns/ns_lookup_group.h"
#include "icmp/icmp_group.h"
#include "mail/mail_group.h"
#include "netscan/net_scanner_group.h"
#include "shell/tarnwick_dlg.h"
#include "tcpquery/tcp_query_group.h"
#include "tcpquery/whois_group.h"
#include "timesync/time_group.h"

namespace {

template <typename TGroup>
TGroup& Add(CTarnwickDlg& dlg) {
    auto group = std::make_unique<TGroup>(dlg);
    TGroup& added = *group;
    dlg.AddGroup(std::move(group));
    return added;
}

}  // namespace

CInstalledGroups InstallFunctionGroups(CTarnwickDlg& dlg) {
    Add<CIcmpGroup>(dlg);
    Add<CTCPQueryGroup>(dlg);
    Add<CWhoIsGroup>(dlg);
    Add<CNSLookUpGroup>(dlg);
    Add<CTimeGroup>(dlg);
    Add<CNetScannerGroup>(dlg);
    Add<CDBScannerGroup>(dlg);
    CInstalledGroups groups;
    groups.keepAlive = &Add<CKeepAliveGroup>(dlg);
    groups.mail = &Add<CMailGroup>(dlg);
    return groups;
}
