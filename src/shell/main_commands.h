// CMainCommands: what the main window does on its own commands beside Go and Stop: Clear, the
// keys of CKeyMap that the main window's logic answers itself (Stop, the tab switch with its
// wrap, the trace-files toggle), the expanded height the window keeps while the output area is
// shown, and what the window keeps at the end ("Windowplacement" and "Expanded Height" of the
// program settings, the "Columns" of the Ping, TraceRoute and DBScanner lists).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "shell/key_map.h"
#include "shell/list_columns.h"
#include "shell/main_menu.h"
#include "foundation/settings.h"
#include "shell/tarnwick_dlg.h"
#include "shell/window_placement.h"

class CMainCommands {
public:
    explicit CMainCommands(CTarnwickDlg& dlg);

    // Reads "RememberPosition", "Windowplacement" and "Expanded Height" (the placement as given
    // when not remembered) for the start.
    CWindowPlacement StartPlacement(const CWindowPlacement& current);
    std::int32_t ExpandedHeight() const { return m_expandedHeight; }
    // The window was resized by the user while expanded and shown normally.
    void OnExpandedResized(int height) { m_expandedHeight = height; }

    // Clear: Stop and collapse when expanded, empty the host fields of the seven pages that
    // have them and the five text panes, then the after-run request of the page shown. True
    // when the keyboard focus should go to Go (the NetScanner and DBScanner tabs).
    bool Clear();

    // A key the window's logic answers itself; false for the other actions (the view's own,
    // such as the dialogs) and for kNoAction.
    bool OnKeyAction(CKeyMap::EAction action);

    // Go: enabled unless busy, and on Ping and TraceRoute only with an ICMP socket.
    bool GoEnabled() const;
    // The enable state of the menu items as the window stands.
    CMainMenu::CState MenuState(bool hasFindText) const;
    // The mail checker grays "Check for Mail" while a pass runs (and while checking is off or
    // the database closed) and enables it again; the window then asks MenuState again.
    void EnableCheckMail(bool enabled) { m_checkMailEnabled = enabled; }

    // Whether the window keeps the column widths of the function's list (Ping, TraceRoute and
    // DBScanner; NetScanner's page keeps its own per scan type), and the widths its list opens
    // with.
    static bool KeepsColumnWidths(int function);
    std::vector<int> StartColumnWidths(int function,
                                       const CListColumns::StringWidth& stringWidth) const;

    // The end of the window: its placement and expanded height go into the program settings
    // (which the application object writes at its end, with the tab shown), the column widths
    // of the Ping, TraceRoute and DBScanner lists (by function index, empty for none) into their
    // sections.
    void SaveOnExit(const CWindowPlacement& placement,
                    const std::array<std::vector<int>, CTarnwickDlg::kFunctionCount>& columnWidths);

private:
    // Not owned: the main window's logic, which outlives the front end's session that owns this.
    CTarnwickDlg& m_dlg;
    std::int32_t m_expandedHeight = 420;
    bool m_checkMailEnabled = true;
};
