/*
 * Loads the page's values from the settings when the page is made, keeps them in range, and writes
 * them back when it goes. m_fields holds the values in force and m_controls what the page shows:
 * clicks change the controls, OnStore takes them into the fields, and the command line changes the
 * fields.
 */
#include "tcpquery/whois_page.h"

#include <algorithm>

#include "foundation/command_line.h"

namespace {

constexpr char kSection[] = "WhoIs";
constexpr std::int32_t kDefaultTimeout = 15;

// Out of range gives 0, not the nearest index: 7 reads as 0. The result indexes kWhoIsProtocols,
// so it must stay inside it.
int ClampedProtocol(std::int32_t protocol) {
    return protocol >= 0 && protocol < static_cast<int>(kWhoIsProtocols.size()) ? protocol : 0;
}

// Goes to the nearest bound: 0 gives 1 and 100000 gives 600. It clamps in 64 bits, before the
// value is narrowed.
std::int32_t ClampedTimeout(std::int64_t seconds) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(seconds, 1, 600));
}

}  // namespace

CWhoIsPage::CWhoIsPage(CSettings& settings, const CHostInputOptions& hostInput)
    : CHostQueryPage("WhoIs", settings, hostInput) {
    m_recentHosts = CRecentList::FromText(settings.GetText(kSection, "Recent Host List"));
    m_recentQueries = CRecentList::FromText(settings.GetText(kSection, "Recent Query List"));
    m_fields.clearOutput = settings.GetNumber(kSection, "Clear Output", 1) != 0;
    m_fields.followReferrals = settings.GetNumber(kSection, "Follow Referrals", 0) != 0;
    m_fields.timeout = ClampedTimeout(settings.GetNumber(kSection, "Timeout", kDefaultTimeout));
    m_fields.protocol = ClampedProtocol(settings.GetNumber(kSection, "Protocol", 0));
    m_controls = m_fields;
}

// Writes the fields, so a click that no OnStore has taken in is not saved.
CWhoIsPage::~CWhoIsPage() {
    m_settings.SetText(kSection, "Recent Host List", m_recentHosts.ToText());
    m_settings.SetText(kSection, "Recent Query List", m_recentQueries.ToText());
    m_settings.SetNumber(kSection, "Clear Output", m_fields.clearOutput ? 1 : 0);
    m_settings.SetNumber(kSection, "Follow Referrals", m_fields.followReferrals ? 1 : 0);
    m_settings.SetNumber(kSection, "Timeout", m_fields.timeout);
    m_settings.SetNumber(kSection, "Protocol", m_fields.protocol);
}

void CWhoIsPage::ReadCommandLine(const std::string& parameters) {
    CHostQueryPage::ReadCommandLine(parameters);
    // Starts from the present value, as the option is read into a number and not a bool.
    std::int32_t follow = m_fields.followReferrals ? 1 : 0;
    FilterCommandLine(parameters, "Follow Referrals", follow);
    m_fields.followReferrals = follow != 0;
    FilterCommandLine(parameters, "Timeout", m_fields.timeout);
    m_fields.timeout = ClampedTimeout(m_fields.timeout);
    ReadWhoIsProtocol(parameters, m_fields.protocol);
}

// Writes options that differ from their defaults; the timeout is left out, so the text does not
// carry it.
std::string CWhoIsPage::GetParameterString() {
    std::string text = CHostQueryPage::GetParameterString();
    if (m_fields.followReferrals) text += "?Follow Referrals=1";
    if (m_fields.protocol != 0)
        text += "?Protocol=" + std::string(kWhoIsProtocols[m_fields.protocol]);
    return text;
}

void CWhoIsPage::OnAfterRun() {
    CScope scope(*this);
    // Comes first, because the tests for an empty box below read the fields. The fill then goes to
    // the controls alone, and the fields stay empty until the next store.
    OnStore();
    if (m_fields.host.empty() && !m_recentHosts.Items().empty()) {
        m_controls.host = m_recentHosts.Items().front();
    }
    if (m_fields.query.empty() && !m_recentQueries.Items().empty()) {
        m_controls.query = m_recentQueries.Items().front();
    }
    SetFocus(EFocus::kHost);
}
