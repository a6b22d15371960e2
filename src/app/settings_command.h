// The Settings command around the sheet: before it opens, the main window's flags are set and
// its error lights go dark, a mail pass in progress ends and the keep-alive error is cleared;
// after it closed (its pages have stored their values), timer 3 starts again with the new
// interval or stops and a keep-alive ping ends, timer 1 likewise, and the flags are cleared.
// The front end then shows the animation, the lights and the tray icon anew.
#pragma once

#include "app/function_groups.h"

class CTarnwickDlg;

void OpenSettings(CTarnwickDlg& dlg, const CInstalledGroups& groups);
void CloseSettings(CTarnwickDlg& dlg, const CInstalledGroups& groups);
