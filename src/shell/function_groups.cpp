#include "shell/function_groups.h"

#include "icmp/icmp_group.h"
#include "shell/tarnwick_dlg.h"

void InstallFunctionGroups(CTarnwickDlg& dlg) {
    CIcmpGroup::Install(dlg);
}
