// CKeyMap: the main window's own keys. The window hands every key press to Action first; a key
// with an action is consumed, every other key goes on to the window's default handling (Enter
// presses the default button Go there). Ctrl+Tab and Ctrl+Shift+Tab are the window's own, so the
// tab switch goes through the main window's SelectFunction with its wrap from the last tab to
// the first and back.
#pragma once

#include "shell/main_menu.h"

class CKeyMap {
public:
    enum EKey { kOther, kEscape, kTab, kF1, kF3, kF9, kF10, kF11, kF12, kS, kP, kF, kM, kD, kT };
    enum EAction {
        kNoAction,
        kStop,
        kFindNext,
        kSettings,
        kOutputFont,
        kWinsockInformation,
        kBookmarks,
        kSave,
        kPrint,
        kFind,
        kNewMailDialog,
        kNextFunction,
        kPreviousFunction,
        kDiagnostics,
        kToggleTraceFiles,
        kHelpContents,
    };
    struct CKeyPress {
        EKey key = kOther;
        bool ctrl = false;
        bool shift = false;
    };

    // selectedFunction: the tab shown (F10 does nothing on the list tabs).
    static EAction Action(const CKeyPress& press, int selectedFunction);
    // The menu item a key opens (F9 Settings, Ctrl+S Save, ...; kNone for the window's own
    // actions). Such a key acts only while its item is enabled.
    static CMainMenu::ECommand MenuCommand(EAction action);
    static CMainMenu::ECommand MenuCommandIfEnabled(EAction action, const CMainMenu::CState& state) {
        const CMainMenu::ECommand command = MenuCommand(action);
        return command != CMainMenu::kNone && CMainMenu::IsEnabled(command, state) ? command
                                                                                   : CMainMenu::kNone;
    }
    // The tab Ctrl+Tab (forward) or Ctrl+Shift+Tab goes to from `index`, wrapping around.
    static int NeighbourFunction(int index, bool forward);
};
