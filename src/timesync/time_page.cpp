/*
 * Holds the state of the Time page in two copies: m_controls is what the user sees and edits,
 * m_fields is what a launch and the settings use. OnStore copies the controls to the fields and
 * ShowFields copies them back, so a change to one side is lost if the opposite copy runs first.
 * Settings are read in the constructor and written in the destructor.
 */
#include "timesync/time_page.h"

#include "foundation/host_input.h"
#include "foundation/text_trim.h"

namespace {

constexpr char kSection[] = "Time";

}  // namespace

CTimePage::CTimePage(CSettings& settings, const CHostInputOptions& hostInput)
    : CPageModel(settings, hostInput) {
    m_recent = CRecentList::FromText(settings.GetText(kSection, "Recent List"));
    // The stored values must be in place before Enable, which looks at the service to decide
    // whether synchronizing is possible.
    m_fields.synchronize = settings.GetNumber(kSection, "Synchronize PC Clock", 0) != 0;
    m_fields.service = settings.GetNumber(kSection, "Protocol", kTime);
    Enable(true);
    ShowFields();
    SetFocus(EFocus::kHost);
}

CTimePage::~CTimePage() {
    // The settings object is used here, so it must outlive the page.
    m_settings.SetNumber(kSection, "Synchronize PC Clock", m_fields.synchronize ? 1 : 0);
    m_settings.SetNumber(kSection, "Protocol", m_fields.service);
    m_settings.SetText(kSection, "Recent List", m_recent.ToText());
}

void CTimePage::OnStore() {
    CChangeScope scope(*this);
    m_fields = m_controls;
    // Only the field is trimmed; the control keeps the text as typed until the next ShowFields.
    m_fields.server = TrimmedText(m_fields.server);
}

void CTimePage::OnShow() {
    CChangeScope scope(*this);
    Enable(true);
    ShowFields();
}

void CTimePage::ShowFields() {
    // A number outside the known services, from the settings for instance, falls back to kTime
    // before it is shown.
    if (m_fields.service < kTime || m_fields.service > kSntp) m_fields.service = kTime;
    m_controls = m_fields;
}

void CTimePage::OnAfterRun() {
    CChangeScope scope(*this);
    // Storing first makes the test below see the trimmed control, so a server of blanks counts as
    // empty.
    OnStore();
    if (m_fields.server.empty() && !m_recent.Items().empty()) {
        // Only the control gets the recent server; the field stays empty until the next OnStore.
        m_controls.server = m_recent.Items().front();
    }
    SetFocus(EFocus::kHost);
}

void CTimePage::Enable(bool enabled) {
    CChangeScope scope(*this);
    m_enabled = enabled;
    m_states.synchronizeEnabled = enabled;
    // Daytime overrides the argument: even an enabled page has its synchronize choice cleared and
    // the box disabled.
    if (m_fields.service == kDaytime) {
        m_fields.synchronize = false;
        ShowFields();
        m_states.synchronizeEnabled = false;
    }
}

void CTimePage::ReadCommandLine(const std::string& parameters) {
    // Starts from the current fields and changes only the fields; the controls follow at the next
    // ShowFields.
    CTimeParameters values = Parameters();
    ReadTimeKeys(parameters, values);
    m_fields.server = std::move(values.server);
    m_fields.service = values.service;
    m_fields.synchronize = values.synchronize != 0;
}

std::string CTimePage::GetParameterString() {
    // Picks up edits still only in the controls, so the string matches what the user sees.
    OnStore();
    return BuildTimeString(Parameters());
}

CTimeParameters CTimePage::Parameters() const {
    return {m_fields.server, m_fields.service, m_fields.synchronize ? 1 : 0};
}

void CTimePage::OnServerEdited(std::string text) {
    m_controls.server = std::move(text);
    CChangeScope scope(*this);
    OnStore();
    // With splitting turned off the second call is not made, and the field keeps the trimmed text
    // from OnStore.
    if (m_hostInput.smartAddressSplitting &&
        SplitHostAddress(m_controls.server, m_fields.server, m_hostInput.deObfuscateAddresses)) {
        ShowFields();
    }
}

void CTimePage::OnServiceClicked(int service) {
    m_controls.service = service;
    CChangeScope scope(*this);
    OnStore();
    // Choosing Daytime here only disables the box; the tick itself stays until Enable clears it,
    // so switching back before then keeps it.
    m_states.synchronizeEnabled = service != kDaytime;
}

void CTimePage::SetClockText(std::string_view text) {
    // An unchanged text returns early, so listeners are told only of real changes.
    if (m_clock == text) return;
    m_clock = text;
    m_clockChanged.Emit();
}
