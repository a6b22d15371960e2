// COutputCommands: the main window's commands on the results, without widgets: the report text
// of the selected tab, Clear Recent List, and Find Next with the find values that live from the
// first Find to the end of the program (kept in the "Find" section across starts).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "shell/find_search.h"
#include "shell/tarnwick_dlg.h"

class COutputCommands {
public:
    explicit COutputCommands(CTarnwickDlg& dlg);

    // The report of the function on the selected tab (empty when it has none or never ran).
    std::string GetCurrentReportText() const;
    // What Copy, Save and Print say of an empty report; they then do nothing more.
    static constexpr char kNoOutputToCopy[] = "There is no output to copy to the clipboard";
    static constexpr char kNoOutputToSave[] = "There is no output to save";
    static constexpr char kNoOutputToPrint[] = "There is no output to print";
    // Save, Print and Copy results to Clipboard work while the output area is shown.
    bool HasOutput() const { return m_dlg.IsExpanded(); }
    // Find and Find Next also need a text-pane tab (Finger to Time).
    bool CanFind() const;

    // Clear Recent List: the recent lists of the selected tab's fields lose their items.
    void ClearRecentList();

    // A "Use in" command of a right-button menu or a "Paste in" command of the tray menu: the
    // text (the control's, or what the clipboard holds) into the target's field, then the
    // target's tab is shown. The clipboard is not touched. False for another command.
    bool UseIn(int command, std::string text);

    CFindValues& FindValues() { return m_find; }
    const CFindValues& FindValues() const { return m_find; }
    // The Find dialog closed with OK: its values become the window's and are written.
    void AcceptFind(std::string text, bool matchCase, bool matchWholeWord);

    enum EFindResult { kNotRun, kFound, kNotFound };
    struct CFindResult {
        EFindResult result = kNotRun;
        std::size_t position = 0;
        std::size_t length = 0;
    };
    // Find Next in the selected tab's pane text with its selection; findText is the find text
    // in the pane's code units. Not run without output, on another tab, without a find text or
    // with a direction other than 1.
    CFindResult FindNext(std::u16string_view text, std::size_t selectionStart,
                         std::size_t selectionEnd, std::u16string_view findText);
    // Lines to scroll so that the match's line becomes the third visible one.
    static int ScrollLines(int matchLine, int firstVisibleLine) {
        return matchLine - firstVisibleLine - 2;
    }

private:
    // Not owned: the main window's logic, which outlives the output commands' view that owns this.
    CTarnwickDlg& m_dlg;
    CFindValues m_find;
    CFindSearch m_search;
};
