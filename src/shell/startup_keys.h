// The start-up keys of the command line, read by the main window before it
// applies the rest of the string: "Don't Open DB" (the application database is
// not opened), "Minimize To Tray" (the window starts minimized) and "Dial" (a
// dial-up entry to dial before the function keys are applied); and whether the string runs the
// window unattended ("Activate" or "Quit"), so that nothing at start-up waits for a person.
#pragma once

#include <string>
#include <string_view>

struct CStartupKeys {
    bool dontOpenDatabase = false;
    bool minimizeToTray = false;
    std::string dial;
    bool unattended = false;
};

// The keys in their order, "Don't Open DB" and "Minimize To Tray" as numbers
// (on when not 0; a bare key is on), "Dial" as text.
CStartupKeys ReadStartupKeys(std::string_view commandLine);
