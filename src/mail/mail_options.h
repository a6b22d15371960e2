// CMailOptions: the values of section "Mail" that the mail checker and the
// Mail Options page use, with their defaults.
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
    std::string program;

    void Read(CSettings& settings);
    // The program text is trimmed of white space at both ends first.
    void Write(CSettings& settings);
};
