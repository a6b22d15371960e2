#include "netscan/net_scanner_page.h"

#include <algorithm>
#include <cstdio>

#include "bookmarks/parameter_string.h"
#include "foundation/host_input.h"
#include "foundation/result_columns.h"
#include "netscan/scan_range_text.h"

namespace {

struct CColumnSet {
    const char* value;  // the setting that keeps the widths
    std::vector<std::string> headings;
};

const CColumnSet& ColumnSet(int type) {
    static const CColumnSet kSets[] = {
        {"Port Columns", kPortScanHeadings},
        {"Resolve Columns", kResolveHeadings},
        {"Ping Columns", kEchoHeadings},
    };
    return kSets[type];
}

constexpr const char* kWidthSamples[] = {"W",   "WWWWWW", "WWWWWWWWWW", "WWWW",
                                         "WWW", "WWWW",   "WWWWWWWWW"};

int ValidType(int type) {
    return type >= 0 && type <= 2 ? type : CNetScannerPage::kScanPorts;
}

// "%d,%d,..." as far as it reads; what is missing or not above 0 counts as 0.
std::vector<int> ParseWidths(const std::string& text, std::size_t count) {
    std::vector<int> widths(count, 0);
    const char* next = text.c_str();
    for (std::size_t i = 0; i < count; ++i) {
        int width = 0;
        int used = 0;
        if (std::sscanf(next, "%d%n", &width, &used) != 1) break;
        widths[i] = width > 0 ? width : 0;
        next += used;
        if (*next != ',') break;
        ++next;
    }
    return widths;
}

}  // namespace

std::string_view CNetScannerPage::ScanTypeName(int type) {
    static constexpr std::string_view kNames[] = {"Scan Ports", "Resolve Addresses",
                                                  "Ping Addresses"};
    return type >= 0 && type <= 2 ? kNames[type] : std::string_view();
}

CNetScannerPage::CNetScannerPage(CSettings& settings, const CHostInputOptions& hostInput,
                                 IListOutput* list, StringWidth stringWidth)
    : CPageModel(settings, hostInput), m_list(list), m_stringWidth(std::move(stringWidth)) {
    if (!m_stringWidth)
        m_stringWidth = [](std::string_view text) { return static_cast<int>(text.size()) * 8; };
    m_fields.typeOfScan = ValidType(settings.GetNumber(kSection, "Type of Scan", 0));
    m_fields.generateHostsFile = settings.GetNumber(kSection, "Generate Hosts File", 0) != 0;
    m_fields.hostsFile = settings.GetText(kSection, "Hosts File");
    m_fields.useNameServer = settings.GetNumber(kSection, "Use NameServer", 0) != 0;
    m_fields.nameServer = settings.GetText(kSection, "NameServer");
    m_fields.probesAtOnce = kProbesAtOnce.Clamp(
        settings.GetNumber(kSection, "Probes At Once", kProbesAtOnce.byDefault));
    m_fields.probesPerSecond = std::max(settings.GetNumber(kSection, "Probes Per Second", 0), 0);
    m_addressRecent = CRecentList::FromText(settings.GetText(kSection, "Address Recent List"));
    m_portRecent = CRecentList::FromText(settings.GetText(kSection, "Port Recent List"));
    m_nameServers = CRecentList::FromText(settings.GetText("Name Server LookUp", "Name Servers"));
    OnShow();
    Enable(true);
}

CNetScannerPage::~CNetScannerPage() {
    m_settings.SetNumber(kSection, "Type of Scan", m_fields.typeOfScan);
    m_settings.SetNumber(kSection, "Generate Hosts File", m_fields.generateHostsFile ? 1 : 0);
    m_settings.SetText(kSection, "Hosts File", m_fields.hostsFile);
    m_settings.SetNumber(kSection, "Use NameServer", m_fields.useNameServer ? 1 : 0);
    m_settings.SetText(kSection, "NameServer", m_fields.nameServer);
    m_settings.SetNumber(kSection, "Probes At Once", m_fields.probesAtOnce);
    m_settings.SetNumber(kSection, "Probes Per Second", m_fields.probesPerSecond);
    m_settings.SetText(kSection, "Address Recent List", m_addressRecent.ToText());
    m_settings.SetText(kSection, "Port Recent List", m_portRecent.ToText());
    SaveColumnWidths();
}

void CNetScannerPage::OnStore() {
    CChangeScope scope(*this);
    m_fields = m_controls;
    m_fields.addressText = TrimField(m_fields.addressText);
    m_fields.portText = TrimField(m_fields.portText);
    m_fields.probesAtOnce = kProbesAtOnce.Clamp(m_fields.probesAtOnce);
    m_fields.probesPerSecond = std::max(m_fields.probesPerSecond, 0);
}

void CNetScannerPage::OnProbesEdited() {
    CChangeScope scope(*this);
    m_controls.probesAtOnce = kProbesAtOnce.Clamp(m_controls.probesAtOnce);
}

void CNetScannerPage::OnTextChosen(std::string CNetScannerValues::*control, std::string text) {
    CChangeScope scope(*this);
    m_controls.*control = std::move(text);
}

void CNetScannerPage::OnShow() {
    CChangeScope scope(*this);
    m_controls = m_fields;
    // A scan type set from a parameter string reaches the controls here, not through the
    // radio buttons: the list still needs the columns of that type.
    if (m_fields.typeOfScan != m_columnsType) {
        SaveColumnWidths();
        SetupColumns();
    }
}

void CNetScannerPage::OnAfterRun() {
    CChangeScope scope(*this);
    OnStore();
    if (m_fields.addressText.empty() && !m_addressRecent.Items().empty()) {
        m_fields.addressText = m_controls.addressText = m_addressRecent.Items().front();
    }
    if (m_fields.portText.empty() && !m_portRecent.Items().empty()) {
        m_fields.portText = m_controls.portText = m_portRecent.Items().front();
    }
    SetFocus(EFocus::kHost);
}

void CNetScannerPage::Enable(bool enabled) {
    CChangeScope scope(*this);
    m_enabled = enabled;
    const bool ports = m_fields.typeOfScan == kScanPorts;
    const bool resolve = m_fields.typeOfScan == kResolveAddresses;
    const bool range = !m_fields.optionsView;
    const bool options = m_fields.optionsView;
    m_states.optionsToggle = {true, enabled};
    m_states.addressCombo = {range, enabled};
    m_states.addressBrowse = {range, enabled};
    m_states.typeOfScan = {range, enabled};
    m_states.portCombo = {range, enabled && ports};
    m_states.portBrowse = {range, enabled && ports};
    m_states.generateHostsFile = {options, enabled && !ports};
    m_states.hostsFile = {options, enabled && m_fields.generateHostsFile && !ports};
    m_states.hostsBrowse = m_states.hostsFile;
    m_states.useNameServer = {options, enabled && resolve};
    m_states.nameServer = {options, enabled && m_fields.useNameServer && resolve};
    m_states.probesAtOnce = {true, enabled};
}

void CNetScannerPage::ReadCommandLine(const std::string& parameters) {
    CNetScannerParameters values{m_fields.addressText, m_fields.portText, m_fields.typeOfScan,
                                 m_fields.probesAtOnce};
    ReadNetScannerKeys(parameters, values);
    m_fields.addressText = std::move(values.addresses);
    m_fields.portText = std::move(values.ports);
    m_fields.typeOfScan = values.scanType;
    m_fields.probesAtOnce = kProbesAtOnce.Clamp(values.probesAtOnce);
}

std::string CNetScannerPage::GetParameterString() {
    OnStore();
    return ParameterString();
}

void CNetScannerPage::OnScanTypeChanged() {
    CChangeScope scope(*this);
    SaveColumnWidths();
    OnStore();
    if (m_fields.typeOfScan == kScanPorts && !m_portRecent.Items().empty()) {
        m_fields.portText = m_controls.portText = m_portRecent.Items().front();
    }
    Enable(true);
    SetupColumns();
}

void CNetScannerPage::OnOptionsChanged() {
    CChangeScope scope(*this);
    OnStore();
    Enable(true);
}

void CNetScannerPage::OnAddressEdited() {
    CChangeScope scope(*this);
    OnStore();
    if (m_hostInput.smartAddressSplitting &&
        SplitHostAddress(m_fields.addressText, m_fields.addressText,
                         m_hostInput.deObfuscateAddresses) == 1) {
        m_controls.addressText = m_fields.addressText;
    }
}

void CNetScannerPage::UseIn(std::string text) {
    CChangeScope scope(*this);
    m_controls.addressText = std::move(text);
    OnAddressEdited();
}

void CNetScannerPage::AddRecentAddress(const std::string& text) {
    m_fields.addressText = text;
    m_addressRecent.Add(m_fields.addressText);
}

void CNetScannerPage::AddRecentPort(const std::string& text) {
    m_fields.portText = text;
    m_portRecent.Add(m_fields.portText);
}

std::string CNetScannerPage::ParameterString() const {
    return BuildNetScannerString(
        {m_fields.addressText, m_fields.portText, m_fields.typeOfScan, m_fields.probesAtOnce});
}

void CNetScannerPage::SetColumnWidth(std::size_t column, int width) {
    if (column < m_widths.size()) m_widths[column] = width;
}

void CNetScannerPage::SetupColumns() {
    if (m_list) m_list->DeleteAllRows();
    m_columnsType = ValidType(m_fields.typeOfScan);
    const CColumnSet& set = ColumnSet(m_columnsType);
    m_headings = set.headings;
    m_widths = ParseWidths(m_settings.GetText(kSection, set.value), m_headings.size());
    for (std::size_t i = 0; i < m_widths.size(); ++i) {
        if (m_widths[i] == 0) m_widths[i] = m_stringWidth(kWidthSamples[i]) + 15;
    }
    if (m_list) m_list->SetColumns(m_headings);
}

void CNetScannerPage::SaveColumnWidths() {
    if (m_columnsType < 0) return;
    std::string text;
    for (std::size_t i = 0; i < m_widths.size(); ++i) {
        text += (i ? "," : "") + std::to_string(m_widths[i]);
    }
    m_settings.SetText(kSection, ColumnSet(m_columnsType).value, text);
}
