#include "shell/function_groups.h"

#include <memory>

#include "connection/keep_alive_group.h"
#include "dbscan/db_scanner.h"
#include "dns/ns_lookup_group.h"
#include "icmp/icmp_group.h"
#include "mail/mail_group.h"
#include "netscan/net_scanner_group.h"
#include "shell/tarnwick_dlg.h"
#include "tcpquery/tcp_query_group.h"
#include "timesync/time_group.h"

void InstallFunctionGroups(CTarnwickDlg& dlg) {
    CIcmpGroup::Install(dlg);
    dlg.AddGroup(std::make_unique<CTCPQueryGroup>(dlg));
    InstallNSLookUp(dlg);
    dlg.AddGroup(std::make_unique<CTimeGroup>(dlg));
    dlg.AddGroup(std::make_unique<CNetScannerGroup>(dlg));
    dlg.AddGroup(std::make_unique<CDBScanner>(dlg));
    dlg.AddGroup(std::make_unique<CKeepAliveGroup>(dlg));
    dlg.AddGroup(std::make_unique<CMailGroup>(dlg));
}
