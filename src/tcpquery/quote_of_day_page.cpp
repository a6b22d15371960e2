/*
 * Keeps two copies of the page's values: m_controls, what the user sees and edits, and m_fields,
 * what is used and saved. OnStore moves the first into the second and OnShow goes the other way,
 * so a value set in only one of them is lost when the wrong one runs first.
 */
#include "tcpquery/quote_of_day_page.h"

#include "bookmarks/parameter_string.h"
#include "foundation/host_input.h"
#include "foundation/text_trim.h"

namespace {

constexpr char kSection[] = "Quote Of The Day";

}  // namespace

CQuoteOfDayPage::CQuoteOfDayPage(CSettings& settings, const CHostInputOptions& hostInput)
    : CPageModel(settings, hostInput) {
    m_recent = CRecentList::FromText(settings.GetText(kSection, "Recent List"));
    m_fields.clearOutput = settings.GetNumber(kSection, "Clear Output", 1) != 0;
    m_controls = m_fields;
}

CQuoteOfDayPage::~CQuoteOfDayPage() {
    m_settings.SetText(kSection, "Recent List", m_recent.ToText());
    m_settings.SetNumber(kSection, "Clear Output", m_fields.clearOutput ? 1 : 0);
}

void CQuoteOfDayPage::OnStore() {
    CChangeScope scope(*this);
    m_fields = m_controls;
    m_fields.host = TrimmedText(m_fields.host);
}

// Only the control gets the latest recent host; m_fields.host stays empty until the next OnStore.
void CQuoteOfDayPage::OnAfterRun() {
    CChangeScope scope(*this);
    OnStore();
    if (m_fields.host.empty() && !m_recent.Items().empty()) {
        m_controls.host = m_recent.Items().front();
    }
    SetFocus(EFocus::kHost);
}

// The host lands in m_fields alone, so OnShow has to run before an OnStore, which would overwrite
// it with the control's text.
void CQuoteOfDayPage::ReadCommandLine(const std::string& parameters) {
    CQuoteOfDayParameters values{m_fields.host};
    ReadQuoteOfDayKeys(parameters, values);
    m_fields.host = std::move(values.host);
}

std::string CQuoteOfDayPage::GetParameterString() {
    OnStore();
    return BuildQuoteOfDayString({m_fields.host});
}

void CQuoteOfDayPage::OnHostEdited(std::string text) {
    m_controls.host = std::move(text);
    CChangeScope scope(*this);
    OnStore();
    // The control is rewritten only when the split succeeds; otherwise it keeps the text as typed,
    // blanks included, while m_fields holds it trimmed.
    if (m_hostInput.smartAddressSplitting &&
        SplitHostAddress(m_controls.host, m_fields.host, m_hostInput.deObfuscateAddresses)) {
        m_controls = m_fields;
    }
}
