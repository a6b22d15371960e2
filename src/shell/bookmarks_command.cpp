/*
 * Turns the current tab into what the Bookmarks window opens with, and later hands the window's
 * result back to the main window as a command line. Nothing is changed until that second step.
 */
#include "shell/bookmarks_command.h"

std::optional<CBookmarksCommand> BookmarksCommand(CTarnwickDlg& dlg, bool addToBookmarks) {
    if (!dlg.Database().IsDatabaseOpen()) return std::nullopt;
    const int selected = dlg.SelectedFunction();
    CBookmarksCommand command;
    if (selected == CTarnwickDlg::kDBScanner) {
        if (addToBookmarks) return std::nullopt;
        command.functionName = CTarnwickDlg::ClientName(CTarnwickDlg::kPing);
        command.applyResult = false;
        return command;
    }
    command.functionName = CTarnwickDlg::ClientName(selected);
    // A tab without a page still opens the window, just without a new bookmark.
    if (addToBookmarks && dlg.Page(selected)) {
        command.newBookmark = dlg.Page(selected)->GetParameterString();
    }
    return command;
}

void ApplyBookmarksResult(CTarnwickDlg& dlg, const CBookmarksCommand& command,
                          const CBookmarksDlg& window) {
    if (command.applyResult && window.Used()) dlg.ProcessCommandLine(window.Result());
}
