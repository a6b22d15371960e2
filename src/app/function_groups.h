// Builds every function group and duty of the program and gives them to the main window: their
// pages, launchers, stops and report texts. The composition root calls it once per main window.
#pragma once

class CKeepAliveGroup;
class CMailGroup;
class CTarnwickDlg;

// The groups a front end speaks to beyond the main window: the Settings sheet tells the duties
// when it opens and closes, the mail commands go to the mail group. The main window owns them.
struct CInstalledGroups {
    CKeepAliveGroup* keepAlive = nullptr;
    CMailGroup* mail = nullptr;
};

CInstalledGroups InstallFunctionGroups(CTarnwickDlg& dlg);
