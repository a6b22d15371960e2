// CMailOptionsPage: the Mail Options page of the Settings sheet without its widgets: the values
// of section "Mail", which controls are enabled, and the start of the program browse. It reads
// the values when it is made and, however the sheet is closed, writes them to the settings and
// into the running checker when it goes.
#pragma once

#include <string>
#include <string_view>

#include "foundation/change_signal.h"
#include "mail/mail_options.h"

class CSettings;

class CMailOptionsPage {
public:
    struct CEnabling {
        bool others = false;  // every control but the heading check box and those below
        bool sound = false;   // the sound's field, its browse button and "Test"
        bool tray = false;    // "Add an &Icon to the Tray"
        bool operator==(const CEnabling&) const = default;
    };

    // hasTray: the desktop has a notification area.
    CMailOptionsPage(CSettings& settings, CMailOptions& running, bool hasTray);
    ~CMailOptionsPage();
    CMailOptionsPage(const CMailOptionsPage&) = delete;
    CMailOptionsPage& operator=(const CMailOptionsPage&) = delete;

    CMailOptions& Values() { return m_values; }
    CEnabling Enabling() const;
    // A check box of the page as the user set it; Changed() when the enabling of the other
    // controls changed with it.
    void SetSwitch(bool CMailOptions::*value, bool on);
    CChangeSignal& Changed() { return m_changed; }

    // The file the program browse starts at: the program text without leading white space, cut
    // to the path (between the first two double quotes, or up to the first space).
    static std::string ProgramPath(std::string_view program);
    // The program text after a file was chosen: the path in double quotes.
    static std::string QuotedProgram(std::string_view path) { return "\"" + std::string(path) + "\""; }

private:
    // Not owned: the application object's settings and the mail group's running options, which
    // outlive the options sheet that holds this page.
    CSettings& m_settings;
    CMailOptions& m_running;
    CMailOptions m_values;
    bool m_hasTray;
    CChangeSignal m_changed;
};
