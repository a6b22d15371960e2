#include "tcpquery/finger_page.h"

namespace {

constexpr char kSection[] = "Finger";

}  // namespace

CFingerPage::CFingerPage(CSettings& settings, const CHostInputOptions& hostInput)
    : CHostQueryPage("Finger", settings, hostInput) {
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

void CFingerPage::OnAfterRun() {
    CScope scope(*this);
    OnStore();
    if (m_fields.host.empty() && m_fields.query.empty() && !m_recent.Items().empty()) {
        OnHostEdited(m_recent.Items().front());
    }
    SetFocus(EFocus::kHost);
}

void CFingerPage::OnHostSelected(std::size_t item) {
    CScope scope(*this);
    if (item >= m_recent.Items().size()) return;
    m_fields.host = m_recent.Items()[item];
    m_fields.query.clear();
    m_controls = m_fields;
    ApplySplitting(m_fields.host);
    SetFocus(EFocus::kHost);
}
