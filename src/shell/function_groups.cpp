#include "shell/function_groups.h"

#include <memory>

#include "shell/tarnwick_dlg.h"
#include "tcpquery/tcp_query_group.h"
#include "timesync/time_group.h"

void InstallFunctionGroups(CTarnwickDlg& dlg) {
    dlg.AddGroup(std::make_unique<CTCPQueryGroup>(dlg));
    dlg.AddGroup(std::make_unique<CTimeGroup>(dlg));
}
