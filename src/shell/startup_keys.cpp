/*
 * Reads the start-up keys out of the command line without applying them.
 */
#include "shell/startup_keys.h"

#include <cstdint>

#include "foundation/command_line.h"

CStartupKeys ReadStartupKeys(std::string_view commandLine) {
    // The switches are read as numbers and start at 0, so an absent key leaves its flag off and
    // any value but 0 turns it on.
    std::int32_t dontOpen = 0, minimize = 0, activate = 0, quit = 0;
    CStartupKeys keys;
    FilterCommandLine(commandLine, "Don't Open DB", dontOpen);
    FilterCommandLine(commandLine, "Minimize To Tray", minimize);
    FilterCommandLine(commandLine, "Dial", keys.dial);
    keys.dontOpenDatabase = dontOpen != 0;
    keys.minimizeToTray = minimize != 0;
    FilterCommandLine(commandLine, "Activate", activate);
    FilterCommandLine(commandLine, "Quit", quit);
    keys.unattended = activate != 0 || quit != 0;
    return keys;
}
