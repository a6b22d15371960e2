/*
 * Keeps a page's values in two copies, the controls that the widgets show and the fields that a
 * run uses, and moves them between the two with clamping on the way. The constructor loads both
 * from the settings section and the destructor writes the controls back. Store goes from controls
 * to fields, show from fields to controls, so values changed in the fields between the two reach
 * the widgets with the show request.
 */
#include "icmp/icmp_page.h"

#include "foundation/host_input.h"

namespace {

// Strips blanks and tabs at both ends and keeps those inside: "  a b\t" starts at 2, ends at 4 and
// gives the 3 characters "a b". Blank text gives an empty string.
std::string Trimmed(const std::string& text) {
    const std::size_t start = text.find_first_not_of(" \t");
    if (start == std::string::npos) return {};
    return text.substr(start, text.find_last_not_of(" \t") - start + 1);
}

}  // namespace

CIcmpPage::CIcmpPage(CSettings& settings, const CHostInputOptions& hostInput, const char* section,
                     std::span<const CNumberField> fields, const char* keepName)
    : CPageModel(settings, hostInput), m_section(section), m_keepName(keepName), m_table(fields) {
    m_recent = CRecentList::FromText(settings.GetText(m_section, "Recent List"));
    // Pushed in table order, so that one field number serves for both the table and the values.
    for (const CNumberField& field : m_table) {
        m_fields.numbers.push_back(
            settings.GetNumber(m_section, field.registryName, field.defaultValue));
    }
    m_fields.resolveAddresses = settings.GetNumber(m_section, "Resolve IP Addresses", 1) != 0;
    m_fields.dontFragment = settings.GetNumber(m_section, "Don't Fragment", 0) != 0;
    m_fields.keep = settings.GetNumber(m_section, m_keepName, 0) != 0;
    m_fields.chart = settings.GetNumber(m_section, "Show Chart", 0) != 0;
    for (int field = 0; field < static_cast<int>(m_table.size()); ++field) {
        // Fields not marked for it keep an out-of-range stored value until the next store or show
        // request.
        if (m_table[field].clampedAtStart) ClampField(field, true);
    }
    m_controls = m_fields;
    SetFocus(EFocus::kHost);
}

// The controls win over the fields here, so an edit that was not stored is still kept, and it is
// written without a clamp. The host itself is not saved; the recent list is.
CIcmpPage::~CIcmpPage() {
    m_fields = m_controls;
    for (int field = 0; field < static_cast<int>(m_table.size()); ++field) {
        m_settings.SetNumber(m_section, m_table[field].registryName, m_fields.numbers[field]);
    }
    m_settings.SetNumber(m_section, "Resolve IP Addresses", m_fields.resolveAddresses ? 1 : 0);
    m_settings.SetNumber(m_section, "Don't Fragment", m_fields.dontFragment ? 1 : 0);
    m_settings.SetNumber(m_section, m_keepName, m_fields.keep ? 1 : 0);
    m_settings.SetNumber(m_section, "Show Chart", m_fields.chart ? 1 : 0);
    m_settings.SetText(m_section, "Recent List", m_recent.ToText());
}

void CIcmpPage::OnStore() {
    CChangeScope scope(*this);
    m_fields = m_controls;
    m_fields.host = Trimmed(m_fields.host);
    ClampAll();
}

void CIcmpPage::OnShow() {
    CChangeScope scope(*this);
    ClampAll();
    m_controls = m_fields;
}

void CIcmpPage::OnAfterRun() {
    CChangeScope scope(*this);
    m_fields = m_controls;
    // An empty host takes the newest entry of the recent list, in both copies, so that view and
    // run agree.
    if (m_fields.host.empty() && !m_recent.Items().empty()) {
        m_fields.host = m_controls.host = m_recent.Items().front();
    }
    SetFocus(EFocus::kHost);
}

// A view toggle, not a parameter of the run: it holds in the fields at once.
void CIcmpPage::SetShowChart(bool on) {
    CChangeScope scope(*this);
    m_controls.chart = m_fields.chart = on;
}

void CIcmpPage::OnKillFocusNumber(int field) {
    CChangeScope scope(*this);
    // Takes over every control, yet clamps just the field that was left; the others wait for their
    // own clamp.
    m_fields = m_controls;
    ClampField(field, false);
    m_controls = m_fields;
}

void CIcmpPage::OnHostEditChange() {
    CChangeScope scope(*this);
    m_fields = m_controls;
    if (m_hostInput.smartAddressSplitting &&
        SplitHostAddress(m_fields.host, m_fields.host, m_hostInput.deObfuscateAddresses)) {
        m_controls = m_fields;
    }
}

void CIcmpPage::UseIn(std::string text) {
    CChangeScope scope(*this);
    m_controls.host = std::move(text);
    // Goes the way of typed text, so an address handed over is split just like one typed in.
    OnHostEditChange();
}

// asStored: the clamp of the store and show requests, which compares the
// packet size as an unsigned number; otherwise the plain signed clamp.
void CIcmpPage::ClampField(int field, bool asStored) {
    const CNumberField& range = m_table[field];
    std::int32_t& value = m_fields.numbers[field];
    if (asStored && range.unsignedCompare) {
        // As an unsigned number -5 is 4294967291, above the high end, so a packet size of -5
        // becomes 8192 here. The signed clamp below would make it 8.
        const auto unsignedValue = static_cast<std::uint32_t>(value);
        if (unsignedValue > static_cast<std::uint32_t>(range.high)) value = range.high;
        if (unsignedValue < static_cast<std::uint32_t>(range.low)) value = range.low;
        return;
    }
    if (value > range.high) value = range.high;
    if (value < range.low) value = range.low;
}

void CIcmpPage::ClampAll() {
    for (int field = 0; field < static_cast<int>(m_table.size()); ++field) ClampField(field, true);
}
