/*
 * Maps a key press to an action, and an action to the menu item it stands for. Both are plain
 * lookups without state; the caller supplies the selected tab.
 */
#include "shell/key_map.h"

#include "shell/main_menu.h"
#include "shell/tarnwick_dlg.h"

CKeyMap::EAction CKeyMap::Action(const CKeyPress& press, int selectedFunction) {
    // Each path in this block returns, so everything below it has Ctrl held.
    if (!press.ctrl) {
        if (press.shift) return kNoAction;
        switch (press.key) {
            case kEscape: return kStop;
            case kF1: return kHelpContents;
            case kF3: return kFindNext;
            case kF9: return kSettings;
            case kF10:
                return CMainMenu::IsTextPaneFunction(selectedFunction) ? kOutputFont : kNoAction;
            case kF11: return kWinsockInformation;
            case kF12: return kBookmarks;
            default: return kNoAction;
        }
    }
    // Tested before the general Shift branch, which would otherwise swallow Ctrl+Shift+Tab.
    if (press.key == kTab) return press.shift ? kPreviousFunction : kNextFunction;
    if (press.shift) {
        if (press.key == kD) return kDiagnostics;
        if (press.key == kT) return kToggleTraceFiles;
        // Keeps Ctrl+Shift+S and the like from acting as their Ctrl keys.
        return kNoAction;
    }
    switch (press.key) {
        case kS: return kSave;
        case kP: return kPrint;
        case kF: return kFind;
        case kM: return kNewMailDialog;
        default: return kNoAction;
    }
}

int CKeyMap::NeighbourFunction(int index, bool forward) {
    const int count = CTarnwickDlg::kFunctionCount;
    // The remainder of a negative number is negative in C++, hence the added count: with nine
    // tabs, back from 0 gives -1, then 8.
    return ((index + (forward ? 1 : -1)) % count + count) % count;
}

CMainMenu::ECommand CKeyMap::MenuCommand(EAction action) {
    switch (action) {
        case kSave: return CMainMenu::kSave;
        case kPrint: return CMainMenu::kPrint;
        case kFind: return CMainMenu::kFind;
        case kFindNext: return CMainMenu::kFindNext;
        case kSettings: return CMainMenu::kSettings;
        case kOutputFont: return CMainMenu::kOutputFont;
        case kWinsockInformation: return CMainMenu::kWinsockInformation;
        case kBookmarks: return CMainMenu::kBookmarks;
        case kNewMailDialog: return CMainMenu::kNewMailDialog;
        case kHelpContents: return CMainMenu::kHelpContents;
        // Stop, the tab switches, diagnostics and the trace toggle have no menu item here.
        default: return CMainMenu::kNone;
    }
}
