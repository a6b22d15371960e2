#include "shell/main_commands.h"

#include "shell/list_columns.h"

CMainCommands::CMainCommands(CTarnwickDlg& dlg) : m_dlg(dlg) {}

CWindowPlacement CMainCommands::StartPlacement(const CWindowPlacement& current) {
    const CProgramSettings& values = m_dlg.ProgramSettings();
    if (!values.rememberPosition) return current;
    m_expandedHeight = values.expandedHeight;
    return CWindowPlacement::FromText(values.windowPlacement, current);
}

bool CMainCommands::Clear() {
    m_dlg.Collapse();
    for (int index = CTarnwickDlg::kPing; index <= CTarnwickDlg::kTime; ++index) {
        if (CFunctionPage* page = m_dlg.Page(index)) {
            page->ClearHostFields();
            page->OnShow();
        }
        if (CMainMenu::IsTextPaneFunction(index) && m_dlg.Outputs(index).pane) {
            m_dlg.Outputs(index).pane->Clear();
        }
    }
    const int selected = m_dlg.SelectedFunction();
    if (CFunctionPage* page = m_dlg.Page(selected)) page->OnAfterRun();
    return selected == CTarnwickDlg::kNetScanner || selected == CTarnwickDlg::kDBScanner;
}

bool CMainCommands::OnKeyAction(CKeyMap::EAction action) {
    switch (action) {
        case CKeyMap::kStop:
            m_dlg.Stop();
            return true;
        case CKeyMap::kNextFunction:
        case CKeyMap::kPreviousFunction:
            m_dlg.SelectFunction(CKeyMap::NeighbourFunction(m_dlg.SelectedFunction(),
                                                            action == CKeyMap::kNextFunction));
            return true;
        case CKeyMap::kToggleTraceFiles: {
            // Not saved: the switch goes back to the stored one at the next start.
            const bool on = !m_dlg.TraceFiles();
            m_dlg.SetTraceFiles(on);
            if (ITextLine* status = m_dlg.StatusLine()) status->SetText(on ? "Trace ON" : "Trace OFF");
            return true;
        }
        default:
            return false;
    }
}

bool CMainCommands::GoEnabled() const {
    const int selected = m_dlg.SelectedFunction();
    const bool needsIcmp = selected == CTarnwickDlg::kPing || selected == CTarnwickDlg::kTraceRoute;
    return !m_dlg.IsBusy() && (m_dlg.RawIcmpAvailable() || !needsIcmp);
}

CMainMenu::CState CMainCommands::MenuState(bool hasFindText) const {
    const CSettings& settings = m_dlg.Settings();
    return {.databaseOpen = m_dlg.Database().IsDatabaseOpen(),
            .checkForNewMail = settings.GetNumber("Mail", "Check For New Mail", 0) != 0,
            .mailCheckable = m_checkMailEnabled,
            .expanded = m_dlg.IsExpanded(),
            .selectedFunction = m_dlg.SelectedFunction(),
            .hasFindText = hasFindText};
}

bool CMainCommands::KeepsColumnWidths(int function) {
    return !CListColumns::ColumnsOf(function).empty();
}

std::vector<int> CMainCommands::StartColumnWidths(
    int function, const CListColumns::StringWidth& stringWidth) const {
    return CListColumns::Load(m_dlg.Settings(), function, stringWidth);
}

void CMainCommands::SaveOnExit(
    const CWindowPlacement& placement,
    const std::array<std::vector<int>, CTarnwickDlg::kFunctionCount>& columnWidths) {
    CProgramSettings& values = m_dlg.ProgramSettings();
    values.windowPlacement = placement.ToText();
    values.expandedHeight = m_expandedHeight;
    for (int index = 0; index < CTarnwickDlg::kFunctionCount; ++index) {
        if (!columnWidths[index].empty()) {
            CListColumns::Save(m_dlg.Settings(), index, columnWidths[index]);
        }
    }
}
