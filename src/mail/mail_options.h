// CMailOptions: the values of section "Mail" that the mail checker and the
// Mail Options page use, with their defaults. "Desktop Notification" is this version's own:
// a pass that finds new mail also raises a notice on the desktop (1, the default) or not (0).
#pragma once

#include <cstdint>
#include <string>

class CSettings;

struct CMailOptions {
    bool checkForNewMail = false;
    bool checkAtStartup = true;
    std::int32_t timeout = 15;  // minutes between two passes
    bool leaveMailOnServer = false;
    bool onlyNotifyOnce = true;
    bool playASound = false;
    std::string sound;
    bool addIconToTray = false;
    bool showNewMailDialog = false;
    bool desktopNotification = true;  // a notice through the desktop's notification service
    std::string program;

    void Read(CSettings& settings);
    // The program text is trimmed of white space at both ends first.
    void Write(CSettings& settings);
};
