// Gives the main window every function group that is built: their pages,
// launchers, stops and report texts. Both front ends call it once.
#pragma once

class CTarnwickDlg;

void InstallFunctionGroups(CTarnwickDlg& dlg);
