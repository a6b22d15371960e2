#include "shell/output_commands.h"

#include "shell/context_menu.h"
#include "shell/main_menu.h"

COutputCommands::COutputCommands(CTarnwickDlg& dlg)
    : m_dlg(dlg), m_find(CFindValues::Load(dlg.Settings())) {}

std::string COutputCommands::GetCurrentReportText() const {
    // An engine that never ran would report its empty fields ("Port: 0").
    if (!m_dlg.HasRun(m_dlg.SelectedFunction())) return {};
    const auto& report = m_dlg.Function(m_dlg.SelectedFunction()).report;
    return report ? report() : std::string();
}

bool COutputCommands::CanFind() const {
    return m_dlg.IsExpanded() && CMainMenu::IsTextPaneFunction(m_dlg.SelectedFunction());
}

void COutputCommands::ClearRecentList() {
    if (CFunctionPage* page = m_dlg.Page(m_dlg.SelectedFunction())) {
        page->ClearRecentLists();
        page->Changed().Emit();
    }
}

bool COutputCommands::UseIn(int command, std::string text) {
    const CContextMenu::CTarget* target = CContextMenu::Target(command);
    if (target == nullptr) return false;
    if (CFunctionPage* page = m_dlg.Page(target->function)) {
        if (target->asQuery) {
            page->UseAsQueryIn(std::move(text));
        } else {
            page->UseIn(std::move(text));
        }
    }
    m_dlg.SelectFunction(target->function);
    return true;
}

void COutputCommands::AcceptFind(std::string text, bool matchCase, bool matchWholeWord) {
    m_find.Accept(std::move(text), matchCase, matchWholeWord);
    m_find.Save(m_dlg.Settings());
}

COutputCommands::CFindResult COutputCommands::FindNext(std::u16string_view text,
                                                       std::size_t selectionStart,
                                                       std::size_t selectionEnd,
                                                       std::u16string_view findText) {
    if (!CanFind() || m_find.findText.empty() || m_find.direction != 1) return {};
    const std::u16string_view what = CFindSearch::SearchText(findText);
    const std::size_t start = m_search.Start(selectionStart, selectionEnd, text.size());
    const auto found = m_search.Find(text, what, start, m_find.matchCase, m_find.matchWholeWord);
    if (!found) return {kNotFound, 0, 0};
    return {kFound, *found, what.size()};
}
