#include "tcpquery/whois_page.h"

namespace {

constexpr char kSection[] = "WhoIs";

}  // namespace

CWhoIsPage::CWhoIsPage(CSettings& settings, const CHostInputOptions& hostInput)
    : CHostQueryPage("WhoIs", settings, hostInput) {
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

void CWhoIsPage::OnAfterRun() {
    CScope scope(*this);
    OnStore();
    if (m_fields.host.empty() && !m_recentHosts.Items().empty()) {
        m_controls.host = m_recentHosts.Items().front();
    }
    if (m_fields.query.empty() && !m_recentQueries.Items().empty()) {
        m_controls.query = m_recentQueries.Items().front();
    }
    SetFocus(EFocus::kHost);
}
