// CTrayMenu: the main tray icon as data: the menu it pops up (a "Restore to" item per function,
// the "Paste in ..." and "Paste as Query in ..." popups of the paste targets, the dial items when
// the dial-up service has entries, "Check for &Mail", "&Settings", "E&xit") with the rules that
// gray "Check for &Mail" and the paste items (no text on the clipboard), and what a click on the icon does while a modal
// window (the Settings sheet, a dial in progress) is open: only the standard beep. The File
// menu of the window carries the same dial items (DialItems) with the same rules. The menu is
// given to the desktop's tray before any click (a StatusNotifierItem host reads it over D-Bus),
// so its gray rules are applied again whenever the state changes; while a modal window is open
// every item is grayed.
#pragma once

#include <string>
#include <vector>

#include "shell/main_menu.h"

class CTrayMenu {
public:
    enum ECommand {
        kCheckForMail = 32808,
        kSettings = 32809,
        kExit = 32802,
        kDial = 511,        // more than ten entries: the dial-up window chooses
        kHangUp = 512,      // hangs up every entry that is up
        kDialEntry = 1000,  // + the entry's index: the entry of the "Dial ..." popup
    };
    struct CItem {
        int command = 0;
        std::string text;
        int function = -1;  // a "Restore to" item: the function it shows
        bool separatorBefore = false;
        std::vector<CItem> popup{};  // "Dial ...": one item per entry; the paste targets
    };
    struct CState {
        bool checking = false;  // a mail pass runs
        bool checkForNewMail = false;
        bool databaseOpen = false;
        std::vector<std::string> dialEntries{};
        bool clipboardHasText = false;
        bool dialling = false;  // a dial is in progress
        bool linkUp = false;    // an entry is up (and no hang-up is under way)
        bool modal = false;     // the Settings sheet or a dial in progress
    };

    static std::vector<CItem> Items(const CState& state);
    // "Dial ..." (at most ten entries) or "&Dial", then "&Hang Up"; none without entries.
    static std::vector<CItem> DialItems(const CState& state);
    // An entry is dialled while no dial runs; "&Hang Up" while an entry is up.
    static bool IsEnabled(int command, const CState& state);
    // The main window's command that a tray command gives (Check for Mail, Settings, Exit);
    // kNone for the others (the "Restore to", "Paste in" and dial items do their own work).
    static CMainMenu::ECommand MenuCommand(int command);

    enum EClick { kRestore, kPopUpMenu, kBeep };
    // A left (restore) or right (menu) click; while a modal window is open, a beep instead.
    static EClick OnClick(bool rightButton, bool modal);
};
