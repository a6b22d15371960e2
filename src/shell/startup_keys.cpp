#include "shell/startup_keys.h"

#include <cstdint>

#include "shell/tarnwick_dlg.h"

CStartupKeys ReadStartupKeys(std::string_view commandLine) {
    std::int32_t dontOpen = 0, minimize = 0;
    CStartupKeys keys;
    CTarnwickDlg::FilterCommandLine(commandLine, "Don't Open DB", dontOpen);
    CTarnwickDlg::FilterCommandLine(commandLine, "Minimize To Tray", minimize);
    CTarnwickDlg::FilterCommandLine(commandLine, "Dial", keys.dial);
    keys.dontOpenDatabase = dontOpen != 0;
    keys.minimizeToTray = minimize != 0;
    return keys;
}
