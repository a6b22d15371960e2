#include "shell/function_groups.h"

#include "dns/ns_lookup_group.h"
#include "shell/tarnwick_dlg.h"

void InstallFunctionGroups(CTarnwickDlg& dlg) {
    InstallNSLookUp(dlg);
}
