// The start-up keys of the command line, read by the main window before it
// applies the rest of the string: "Don't Open DB" (the application database is
// not opened), "Minimize To Tray" (the window starts minimized) and "Dial" (a
// dial-up entry to dial before the function keys are applied).
#pragma once

#include <string>
#include <string_view>

struct CStartupKeys {
    bool dontOpenDatabase = false;
    bool minimizeToTray = false;
    std::string dial;
};

// The keys in their order, "Don't Open DB" and "Minimize To Tray" as numbers
// (on when not 0; a bare key is on), "Dial" as text.
CStartupKeys ReadStartupKeys(std::string_view commandLine);
