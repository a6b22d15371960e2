// CMainMenu: the menu bar of the main window as data: its menus, their items with texts and
// command ids, and which items are enabled in a given state of the window. The window's
// widgets build the bar from the table and ask IsEnabled whenever the state changes.
#pragma once

#include <span>
#include <string_view>

class CMainMenu {
public:
    enum ECommand {
        kNone = 0,
        kSave = 57603,
        kPrint = 57607,
        kCheckForMail = 32810,
        kExit = 32776,
        kCopyResults = 32813,
        kClearRecentList = 32835,
        kFind = 57636,
        kFindNext = 32817,
        kAddToBookmarks = 32775,
        kSettings = 32800,
        kCompactDatabase = 32771,
        kOutputFont = 32779,
        kWinsockInformation = 32798,
        kNewMailDialog = 32814,
        kBookmarks = 32774,
        kHelpContents = 57667,
        kHelpOnHelp = 57666,
        kTipOfTheDay = 32787,
        kHomepage = 32788,
        kGiveFeedback = 32789,
        kReportProblem = 32790,
        kAbout = 57664,
    };

    struct CItem {
        ECommand command;      // kNone: a separator
        std::string_view text; // with its mnemonic "&" and, after a tab, the key shown
        std::string_view submenu = {};  // items of "Go &Online ..." carry the submenu's text
    };
    struct CMenu {
        std::string_view title;
        std::span<const CItem> items;
    };

    // What the enable rules look at.
    struct CState {
        bool databaseOpen = true;
        bool checkForNewMail = true;  // "Check For New Mail" of the mail settings
        bool mailCheckable = true;    // the mail checker's say: off while a pass runs
        bool expanded = false;        // the output area is shown (after a run, until Clear)
        int selectedFunction = 0;
        bool hasFindText = false;
    };

    static std::span<const CMenu> Menus();
    static bool IsEnabled(ECommand command, const CState& state);
    // The five text-pane functions (Finger to Time), the tabs where Find and Output Font work.
    static bool IsTextPaneFunction(int index) { return index >= 2 && index <= 6; }
};
