// CNetScannerPage: the model behind the NetScanner page. It holds what the controls show and
// the fields the launcher reads (scan type, address and port texts, the hosts-file and
// name-server options), the recent lists of the two combo boxes, which controls are shown
// and enabled, and the columns of the NetScanner list for the chosen scan type. It reads
// its "NetScanner" settings when it is made and writes them when it goes.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/outputs.h"
#include "foundation/recent_list.h"
#include "shell/function_page.h"
#include "shell/settings.h"

class CNetScannerPage : public CFunctionPage {
public:
    enum EScanType { kScanPorts = 0, kResolveAddresses = 1, kPingAddresses = 2 };

    struct CValues {
        int typeOfScan = -1;
        std::string addressText;
        std::string portText;
        bool optionsView = false;
        bool generateHostsFile = false;
        std::string hostsFile;
        std::string nameServer;
        bool useNameServer = false;
    };

    // What the enable operation leaves shown (and, when shown, enabled).
    struct CControlState {
        bool shown = false;
        bool enabled = false;
    };
    struct CControls {
        CControlState optionsToggle;
        // The range view.
        CControlState addressCombo, addressBrowse, typeOfScan, portCombo, portBrowse;
        // The options view.
        CControlState generateHostsFile, hostsFile, hostsBrowse, useNameServer, nameServer;
    };

    enum EFocus { kNoFocus, kAddressCombo };

    // The list's string width of a text, for the default column widths (the GUI measures
    // with its font; without it a character counts 8 pixels).
    using StringWidth = std::function<int(std::string_view)>;

    static constexpr char kSection[] = "NetScanner";
    static std::string_view ScanTypeName(int type);

    CNetScannerPage(CSettings& settings, IListOutput* list, StringWidth stringWidth = {});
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
    void OnAddressEdited(bool smartAddressSplitting, bool deObfuscate);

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

    CValues& Controls() { return m_controls; }
    const CValues& Fields() const { return m_fields; }
    const CRecentList& AddressRecentList() const { return m_addressRecent; }
    const CRecentList& PortRecentList() const { return m_portRecent; }
    const CRecentList& NameServers() const { return m_nameServers; }
    const CControls& ControlStates() const { return m_states; }
    EFocus Focus() const { return m_focus; }

    // The list's columns as the scan type shown wants them; the GUI reports the widths the
    // user drags.
    int ColumnsType() const { return m_columnsType; }
    const std::vector<std::string>& ColumnHeadings() const { return m_headings; }
    const std::vector<int>& ColumnWidths() const { return m_widths; }
    void SetColumnWidth(std::size_t column, int width);

private:
    void SetupColumns();
    void SaveColumnWidths();

    CSettings& m_settings;
    IListOutput* m_list;
    StringWidth m_stringWidth;
    CValues m_controls;
    CValues m_fields;
    CRecentList m_addressRecent;
    CRecentList m_portRecent;
    CRecentList m_nameServers;
    CControls m_states;
    EFocus m_focus = kNoFocus;
    int m_columnsType = -1;
    std::vector<std::string> m_headings;
    std::vector<int> m_widths;
};
