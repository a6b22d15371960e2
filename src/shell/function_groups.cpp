#include "shell/function_groups.h"

#include "shell/tarnwick_dlg.h"

void InstallFunctionGroups(CTarnwickDlg& dlg) {
    (void)dlg;
}
