#include "shell/function_groups.h"

#include <memory>

#include "dbscan/db_scanner.h"
#include "dns/ns_lookup_group.h"
#include "icmp/icmp_group.h"
#include "netscan/net_scanner_group.h"
#include "shell/tarnwick_dlg.h"

void InstallFunctionGroups(CTarnwickDlg& dlg) {
    CIcmpGroup::Install(dlg);
    InstallNSLookUp(dlg);
    dlg.AddGroup(std::make_unique<CNetScannerGroup>(dlg));
    dlg.AddGroup(std::make_unique<CDBScanner>(dlg));
}
