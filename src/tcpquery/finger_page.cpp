#include "tcpquery/finger_page.h"

#include "foundation/text_trim.h"
#include "shell/tarnwick_dlg.h"
#include "tcpquery/user_host_split.h"

namespace {

constexpr char kSection[] = "Finger";

}  // namespace

CFingerPage::CFingerPage(CSettings& settings, const CTarnwickDlg& dlg) : CPageModel(settings, dlg) {
    m_recent = CRecentList::FromText(settings.GetText(kSection, "Recent List"));
    m_fields.clearOutput = settings.GetNumber(kSection, "Clear Output", 1) != 0;
    m_fields.verbose = settings.GetNumber(kSection, "Verbose Format", 0) != 0;
    m_controls = m_fields;
}

CFingerPage::~CFingerPage() {
    m_settings.SetText(kSection, "Recent List", m_recent.ToText());
    m_settings.SetNumber(kSection, "Clear Output", m_fields.clearOutput ? 1 : 0);
    m_settings.SetNumber(kSection, "Verbose Format", m_fields.verbose ? 1 : 0);
}

void CFingerPage::OnStore() {
    m_fields = m_controls;
    m_fields.host = TrimmedText(m_fields.host);
    m_fields.query = TrimmedText(m_fields.query);
}

void CFingerPage::OnShow() {
    m_controls = m_fields;
    ApplySplitting(m_fields.host);
}

void CFingerPage::OnAfterRun() {
    OnStore();
    if (m_fields.host.empty() && m_fields.query.empty() && !m_recent.Items().empty()) {
        OnHostEdited(m_recent.Items().front());
    }
    m_focus = EFocus::kHost;
}

void CFingerPage::ReadCommandLine(const std::string& parameters) {
    CTarnwickDlg::FilterCommandLine(parameters, "Address", m_fields.host);
    CTarnwickDlg::FilterCommandLine(parameters, "Query", m_fields.query);
}

void CFingerPage::OnHostEdited(std::string text) {
    m_controls.host = std::move(text);
    OnStore();
    ApplySplitting(m_controls.host);
}

void CFingerPage::OnHostSelected(std::size_t item) {
    if (item >= m_recent.Items().size()) return;
    m_fields.host = m_recent.Items()[item];
    m_fields.query.clear();
    m_controls = m_fields;
    ApplySplitting(m_fields.host);
    m_focus = EFocus::kHost;
}

void CFingerPage::OnQueryEdited(std::string text) {
    m_controls.query = std::move(text);
    OnStore();
    if (ApplySplitting(m_controls.query)) m_focus = EFocus::kHost;
}

bool CFingerPage::ApplySplitting(std::string_view text) {
    std::string user, host;
    if (!SplitUserHost(m_dlg, text, user, host)) return false;
    m_fields.host = std::move(host);
    m_fields.query = std::move(user);
    m_controls = m_fields;
    return true;
}
