#include "shell/main_menu.h"

namespace {

using C = CMainMenu;

constexpr C::CItem kFile[] = {
    {C::kSave, "&Save\tCTRL-S"},
    {C::kPrint, "&Print\tCTRL-P"},
    {C::kNone, ""},
    {C::kCheckForMail, "Check for &Mail"},
    {C::kNone, ""},
    {C::kExit, "E&xit"},
};
constexpr C::CItem kEdit[] = {
    {C::kCopyResults, "&Copy results to Clipboard"},
    {C::kClearRecentList, "Clear Recent &List"},
    {C::kNone, ""},
    {C::kFind, "Find\tCTRL-F"},
    {C::kFindNext, "Find Next\tF3"},
    {C::kNone, ""},
    {C::kAddToBookmarks, "&Add to Bookmarks"},
};
constexpr C::CItem kOptions[] = {
    {C::kSettings, "&Settings\tF9"},
    {C::kCompactDatabase, "Compact Database"},
    {C::kOutputFont, "Output &Font\tF10"},
};
constexpr C::CItem kView[] = {
    {C::kWinsockInformation, "&Winsock Information\tF11"},
    {C::kNewMailDialog, "&New Mail Dialog\tCTRL-M"},
    {C::kBookmarks, "&Bookmarks\tF12"},
};
constexpr C::CItem kHelp[] = {
    {C::kHelpContents, "&Contents\tF1"},
    {C::kHelpOnHelp, "&Help on Help"},
    {C::kTipOfTheDay, "&Tip of the Day"},
    {C::kNone, ""},
    {C::kHomepage, "Tarnwick &Homepage", "Go &Online ..."},
    {C::kGiveFeedback, "&Give Feedback", "Go &Online ..."},
    {C::kReportProblem, "&Report a Problem"},
    {C::kNone, ""},
    {C::kAbout, "&About Tarnwick"},
};
constexpr C::CMenu kMenus[] = {
    {"&File", kFile}, {"&Edit", kEdit}, {"&Options", kOptions}, {"&View", kView}, {"&Help", kHelp},
};

}  // namespace

std::span<const CMainMenu::CMenu> CMainMenu::Menus() {
    return kMenus;
}

bool CMainMenu::IsEnabled(ECommand command, const CState& state) {
    const bool textPane = IsTextPaneFunction(state.selectedFunction);
    switch (command) {
        case kSave:
        case kPrint:
        case kCopyResults:
            return state.expanded;
        case kFind:
            return state.expanded && textPane;
        case kFindNext:
            return state.expanded && textPane && state.hasFindText;
        case kCheckForMail:
            return state.databaseOpen && state.checkForNewMail && state.mailCheckable;
        case kAddToBookmarks:
            return state.databaseOpen && state.selectedFunction != 8;
        case kCompactDatabase:
        case kNewMailDialog:
        case kBookmarks:
            return state.databaseOpen;
        case kOutputFont:
            return textPane;
        default:
            return true;
    }
}
