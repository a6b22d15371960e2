// The main window's two ways into the Bookmarks window: "&Bookmarks" (F12) opens it for the
// function of the current tab, "&Add to Bookmarks" also hands it the page's parameter string as
// a new bookmark. The caller shows the window (CBookmarksDlg) and, when it ended with "&Use",
// applies its result string with ProcessCommandLine; any other ending applies nothing.
#pragma once

#include <optional>
#include <string>

#include "shell/bookmarks_dlg.h"
#include "shell/tarnwick_dlg.h"

struct CBookmarksCommand {
    std::string functionName;
    std::string newBookmark;
    // DBScanner has no bookmarks: its tab opens the window for "Ping" and applies nothing.
    bool applyResult = true;
};

// What the window opens with; none when the command does nothing (the database is closed, or
// Add to Bookmarks on the DBScanner tab).
std::optional<CBookmarksCommand> BookmarksCommand(CTarnwickDlg& dlg, bool addToBookmarks);

// After the window ended: its result applied when it was used and the command applies results.
void ApplyBookmarksResult(CTarnwickDlg& dlg, const CBookmarksCommand& command,
                          const CBookmarksDlg& window);
