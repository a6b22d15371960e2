// CNetScannerPage: the model behind the NetScanner page. It holds what the controls show and
// the fields the launcher reads (scan type, address and port texts, the hosts-file and
// name-server options), the recent lists of the two combo boxes, which controls are shown
// and enabled, and the columns of the NetScanner list for the chosen scan type. It reads
// its "NetScanner" settings when it is made and writes them when it goes.
//
// "Probes At Once" (probes_at_once.h: 1-1024, default 256) is how many ports or addresses a scan
// probes side by side, 1 being one after another; "Probes Per Second" (0, the default, for no
// limit) caps the rate at which probes go out, so that a scan of a real network does not flood it.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/host_input.h"
#include "foundation/outputs.h"
#include "foundation/recent_list.h"
#include "foundation/settings.h"
#include "probes/probes_at_once.h"
#include "shell/page_model.h"

struct CNetScannerValues {
    int typeOfScan = -1;
    std::string addressText;
    std::string portText;
    bool optionsView = false;
    bool generateHostsFile = false;
    std::string hostsFile;
    std::string nameServer;
    bool useNameServer = false;
    int probesAtOnce = kProbesAtOnce.byDefault;
    int probesPerSecond = 0;
    bool operator==(const CNetScannerValues&) const = default;
};

// What the enable operation leaves shown (and, when shown, enabled).
struct CNetScannerControlStates {
    using CControl = CFunctionPage::CControlState;
    CControl optionsToggle;
    // The range view.
    CControl addressCombo, addressBrowse, typeOfScan, portCombo, portBrowse;
    // The options view.
    CControl generateHostsFile, hostsFile, hostsBrowse, useNameServer, nameServer;
    // Both views.
    CControl probesAtOnce;
    bool operator==(const CNetScannerControlStates&) const = default;
};

// The focus goes to the address combo (EFocus::kHost).
class CNetScannerPage : public CPageModel<CNetScannerValues, CNetScannerControlStates> {
public:
    enum EScanType { kScanPorts = 0, kResolveAddresses = 1, kPingAddresses = 2 };
    using CValues = CNetScannerValues;

    // The list's string width of a text, for the default column widths (the GUI measures
    // with its font; without it a character counts 8 pixels).
    using StringWidth = std::function<int(std::string_view)>;

    static constexpr char kSection[] = "NetScanner";
    static std::string_view ScanTypeName(int type);

    CNetScannerPage(CSettings& settings, const CHostInputOptions& hostInput,
                    IListOutput* list = nullptr, StringWidth stringWidth = {});
    ~CNetScannerPage() override;
    CNetScannerPage(const CNetScannerPage&) = delete;
    CNetScannerPage& operator=(const CNetScannerPage&) = delete;

    void OnStore() override;
    void OnShow() override;
    void OnAfterRun() override;
    void Enable(bool enabled) override;
    void ReadCommandLine(const std::string& parameters) override;
    std::string GetParameterString() override;

    // The user's actions on the page (the GUI has set the controls first).
    void OnScanTypeChanged();
    void OnOptionsChanged();  // the options toggle and the two check boxes
    void OnAddressEdited();
    void UseIn(std::string text) override;
    void OnProbesEdited();  // the probes field lost the focus: its value is brought into range
    // A range or file chosen in its dialog (the address range, the port range, the hosts
    // file) goes into its control.
    void OnTextChosen(std::string CNetScannerValues::*control, std::string text);

    // The launcher's steps: the normalised texts go into the fields and to the top of the
    // recent lists.
    void AddRecentAddress(const std::string& text);
    void AddRecentPort(const std::string& text);
    // The address-range and port-range lists; the name-server list stays.
    void ClearRecentLists() override {
        m_addressRecent.Clear();
        m_portRecent.Clear();
    }

    // The parameter string of the fields as they are (without the store request).
    std::string ParameterString() const;

    const CRecentList& AddressRecentList() const { return m_addressRecent; }
    const CRecentList& PortRecentList() const { return m_portRecent; }
    const CRecentList& NameServers() const { return m_nameServers; }

    // The list's columns as the scan type shown wants them; the GUI reports the widths the
    // user drags.
    int ColumnsType() const { return m_columnsType; }
    const std::vector<std::string>& ColumnHeadings() const { return m_headings; }
    const std::vector<int>& ColumnWidths() const { return m_widths; }
    void SetColumnWidth(std::size_t column, int width);

private:
    void SetupColumns();
    void SaveColumnWidths();

    // Not owned: the front end's list of the function, which outlives the page (none: no list).
    IListOutput* m_list;
    StringWidth m_stringWidth;
    CRecentList m_addressRecent;
    CRecentList m_portRecent;
    CRecentList m_nameServers;
    int m_columnsType = -1;
    std::vector<std::string> m_headings;
    std::vector<int> m_widths;
};
