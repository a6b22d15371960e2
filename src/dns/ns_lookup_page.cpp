/*
 * Keeps the NSLookUp page in two copies: m_controls is what the controls show and m_fields is what
 * was last stored. A user's action writes m_controls, OnStore copies that to m_fields with the
 * host texts trimmed, and Enable works out the control states from m_fields. ShowFields copies the
 * other way, so a value set in one copy alone is lost at the next copy over it.
 */
#include "dns/ns_lookup_page.h"

#include "dns/search_types.h"
#include "foundation/host_input.h"
#include "foundation/settings.h"

namespace {

// Cuts spaces and tabs at both ends: "  spaced.x \t" has its first other character at 2 and its
// last at 9, which gives 8 characters. A blank text must return early, as substr would throw on
// npos.
std::string Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

}  // namespace

int CNSLookUpPage::TypeIndex(std::string_view text) {
    for (std::size_t i = 0; i < kSearchTypes.size(); ++i) {
        if (kSearchTypes[i].text == text) return static_cast<int>(i);
    }
    return 0;
}

CNSLookUpPage::CNSLookUpPage(CSettings& settings, const CHostInputOptions& hostInput)
    : CPageModel(settings, hostInput) {
    m_queryRecent = CRecentList::FromText(m_settings.GetText(kSection, "Recent List"));
    m_nameServerRecent = CRecentList::FromText(m_settings.GetText(kSection, "Name Servers"));
    // A stored index outside the table, negative or too large, falls back to the first type.
    const int index = m_settings.GetNumber(kSection, "Search Type", 0);
    const bool known = index >= 0 && index < static_cast<int>(kSearchTypes.size());
    m_controls.typeOfSearch = kSearchTypes[known ? static_cast<std::size_t>(index) : 0].text;
    // Must come before the options are read: it overwrites the whole of m_fields with m_controls,
    // which still hold the defaults.
    OnStore();
    m_fields.verbose = m_settings.GetNumber(kSection, "Verbose Format", 1) != 0;
    m_fields.clearOutput = m_settings.GetNumber(kSection, "Clear Output", 1) != 0;
    m_fields.recursionDesired = m_settings.GetNumber(kSection, "Recursion", 1) != 0;
    m_fields.protocol = m_settings.GetNumber(kSection, "Protocol", 0) == 1 ? 1 : 0;
    // Needs the type and protocol loaded, since it may force the protocol: a stored 1 with
    // GetHostByX becomes 0.
    Enable(true);
    ShowFields();
    SetFocus(EFocus::kQuery);
}

// Saves what the controls show, so an option changed without a store request is kept. The query
// and name server survive through the recent lists alone.
CNSLookUpPage::~CNSLookUpPage() {
    m_settings.SetNumber(kSection, "Search Type", TypeIndex(m_controls.typeOfSearch));
    m_settings.SetNumber(kSection, "Verbose Format", m_controls.verbose ? 1 : 0);
    m_settings.SetNumber(kSection, "Clear Output", m_controls.clearOutput ? 1 : 0);
    m_settings.SetNumber(kSection, "Recursion", m_controls.recursionDesired ? 1 : 0);
    m_settings.SetNumber(kSection, "Protocol", m_controls.protocol);
    m_settings.SetText(kSection, "Recent List", m_queryRecent.ToText());
    m_settings.SetText(kSection, "Name Servers", m_nameServerRecent.ToText());
}

void CNSLookUpPage::OnStore() {
    CChangeScope scope(*this);
    m_fields = m_controls;
    m_fields.query = Trimmed(m_fields.query);
    m_fields.nameServer = Trimmed(m_fields.nameServer);
}

void CNSLookUpPage::ShowFields() {
    m_controls = m_fields;
}

void CNSLookUpPage::OnShow() {
    CChangeScope scope(*this);
    Enable(true);
    ShowFields();
}

void CNSLookUpPage::OnAfterRun() {
    CChangeScope scope(*this);
    OnStore();
    const auto& queries = m_queryRecent.Items();
    const auto& servers = m_nameServerRecent.Items();
    if (m_fields.query.empty() && !queries.empty()) m_fields.query = queries.front();
    if (m_fields.typeOfSearch.empty()) m_fields.typeOfSearch = kSearchTypes.front().text;
    if (m_fields.nameServer.empty() && !servers.empty()) m_fields.nameServer = servers.front();
    ShowFields();
    SetFocus(EFocus::kQuery);
}

void CNSLookUpPage::Enable(bool enabled) {
    CChangeScope scope(*this);
    CNSLookUpControlStates& c = m_states;
    const bool options = m_fields.optionsView;
    m_enabled = enabled;
    for (CControlState* control : {&c.labels, &c.nameServer, &c.query, &c.typeList, &c.protocol})
        control->shown = !options;
    for (CControlState* control : {&c.clearOutput, &c.verbose, &c.recursionDesired}) {
        control->shown = options;
        control->enabled = enabled;
    }
    c.optionsToggle = {true, enabled};
    // The hidden main controls keep their old enabled flags, and no protocol is forced, until
    // Enable runs again in the main view.
    if (options) return;
    c.labels.enabled = c.query.enabled = c.typeList.enabled = enabled;
    const bool platform = m_fields.typeOfSearch == kGetHostByX;
    c.nameServer.enabled = enabled && !platform;
    // The platform resolver has no protocol to choose; zone transfers need TCP.
    if (platform || IsZoneTransfer(m_fields.typeOfSearch)) {
        // ShowFields then replaces all controls, so edits must have been stored before Enable is
        // called.
        m_fields.protocol = platform ? 0 : 1;
        c.protocol.enabled = false;
        ShowFields();
    } else {
        c.protocol.enabled = enabled;
    }
}

// Starts from the current values, so a key that is absent leaves its field alone. The controls
// don't change until the fields are shown.
void CNSLookUpPage::ReadCommandLine(const std::string& parameters) {
    CNSLookUpParameters values = Parameters();
    ReadNSLookUpKeys(parameters, values, kSearchTypeTexts);
    m_fields.nameServer = std::move(values.server);
    m_fields.query = std::move(values.query);
    m_fields.typeOfSearch = std::move(values.searchType);
    m_fields.protocol = values.protocol;
}

std::string CNSLookUpPage::GetParameterString() {
    OnStore();
    return BuildNSLookUpString(Parameters());
}

CNSLookUpParameters CNSLookUpPage::Parameters() const {
    return {m_fields.nameServer, m_fields.query, m_fields.typeOfSearch, m_fields.protocol};
}

void CNSLookUpPage::OnTypeSelected(std::string_view text) {
    m_controls.typeOfSearch = text;
    CChangeScope scope(*this);
    OnStore();
    Enable(true);
}

void CNSLookUpPage::OnOptionsToggled() {
    m_controls.optionsView = !m_controls.optionsView;
    CChangeScope scope(*this);
    OnStore();
    Enable(true);
}

// The field is a member of m_fields, so OnStore first brings in the typed text. The controls are
// rewritten after a successful split alone; other typing, blanks included, stays as it is.
void CNSLookUpPage::SplitAddress(std::string& field) {
    OnStore();
    if (!m_hostInput.smartAddressSplitting || field.find('@') == std::string::npos) return;
    if (SplitHostAddress(field, field, m_hostInput.deObfuscateAddresses)) ShowFields();
}

void CNSLookUpPage::OnQueryEdited(std::string_view text) {
    m_controls.query = text;
    CChangeScope scope(*this);
    SplitAddress(m_fields.query);
}

void CNSLookUpPage::OnNameServerEdited(std::string_view text) {
    m_controls.nameServer = text;
    CChangeScope scope(*this);
    SplitAddress(m_fields.nameServer);
}
