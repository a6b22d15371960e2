#include "tcpquery/whois_page.h"

#include "foundation/text_trim.h"
#include "shell/tarnwick_dlg.h"
#include "tcpquery/user_host_split.h"

namespace {

constexpr char kSection[] = "WhoIs";

}  // namespace

CWhoIsPage::CWhoIsPage(CSettings& settings, const CTarnwickDlg& dlg) : CPageModel(settings, dlg) {
    m_recentHosts = CRecentList::FromText(settings.GetText(kSection, "Recent Host List"));
    m_recentQueries = CRecentList::FromText(settings.GetText(kSection, "Recent Query List"));
    m_fields.clearOutput = settings.GetNumber(kSection, "Clear Output", 1) != 0;
    m_controls = m_fields;
}

CWhoIsPage::~CWhoIsPage() {
    m_settings.SetText(kSection, "Recent Host List", m_recentHosts.ToText());
    m_settings.SetText(kSection, "Recent Query List", m_recentQueries.ToText());
    m_settings.SetNumber(kSection, "Clear Output", m_fields.clearOutput ? 1 : 0);
}

void CWhoIsPage::OnStore() {
    m_fields = m_controls;
    m_fields.host = TrimmedText(m_fields.host);
    m_fields.query = TrimmedText(m_fields.query);
}

void CWhoIsPage::OnShow() {
    m_controls = m_fields;
    ApplySplitting(m_fields.host);
}

void CWhoIsPage::OnAfterRun() {
    OnStore();
    if (m_fields.host.empty() && !m_recentHosts.Items().empty()) {
        m_controls.host = m_recentHosts.Items().front();
    }
    if (m_fields.query.empty() && !m_recentQueries.Items().empty()) {
        m_controls.query = m_recentQueries.Items().front();
    }
    m_focus = EFocus::kHost;
}

void CWhoIsPage::ReadCommandLine(const std::string& parameters) {
    CTarnwickDlg::FilterCommandLine(parameters, "Address", m_fields.host);
    CTarnwickDlg::FilterCommandLine(parameters, "Query", m_fields.query);
}

void CWhoIsPage::OnHostEdited(std::string text) {
    m_controls.host = std::move(text);
    OnStore();
    ApplySplitting(m_controls.host);
}

void CWhoIsPage::OnQueryEdited(std::string text) {
    m_controls.query = std::move(text);
    OnStore();
    if (ApplySplitting(m_controls.query)) m_focus = EFocus::kHost;
}

bool CWhoIsPage::ApplySplitting(std::string_view text) {
    std::string query, host;
    if (!SplitUserHost(m_dlg, text, query, host)) return false;
    m_fields.host = std::move(host);
    m_fields.query = std::move(query);
    m_controls = m_fields;
    return true;
}
