// CDBScannerPage: the model behind the DBScanner page: a protocol scan, or a service scan
// over a range of ports kept from 1 to 65535 and in order. It reads its "DBScanner"
// settings when it is made and writes them when it goes.
#pragma once

#include <string>

#include "foundation/host_input.h"
#include "foundation/settings.h"
#include "shell/page_model.h"

struct CDBScannerValues {
    bool scanProtocols = true;
    bool scanServices = false;
    int startWithService = 1;
    int endWithService = 65535;
    bool operator==(const CDBScannerValues&) const = default;
};

// The focus goes to the "Scan Protocols" button or to one of the two fields
// (EFocus::kScanProtocols, kStartWithService, kEndWithService).
class CDBScannerPage : public CPageModel<CDBScannerValues> {
public:
    using CValues = CDBScannerValues;
    struct CButtonState {
        bool enabled = false;
        bool checked = false;
    };
    enum EField { kStartWithService, kEndWithService };

    static constexpr char kSection[] = "DBScanner";

    // DBScanner takes no host; the options are those of every page.
    CDBScannerPage(CSettings& settings, const CHostInputOptions& hostInput);
    ~CDBScannerPage() override;
    CDBScannerPage(const CDBScannerPage&) = delete;
    CDBScannerPage& operator=(const CDBScannerPage&) = delete;

    void OnStore() override;
    void OnShow() override;
    void OnAfterRun() override;
    // DBScanner takes no keys from a parameter string.
    void ReadCommandLine(const std::string&) override {}

    // The two radio buttons.
    void OnScanProtocols();
    void OnScanServices();
    // Leaving a field: it is kept within 1 to 65535 and the other follows to keep the order
    // (leaving the end lowers the start, leaving the start raises the end).
    void OnLeaveField(EField field);
    // A spin button: adds the step, then as above; the field gets the focus.
    void Spin(EField field, int step);

    CButtonState ScanProtocolsButton() const { return {m_enabled, m_fields.scanProtocols}; }
    CButtonState ScanServicesButton() const { return {m_enabled, m_fields.scanServices}; }
    // The two fields, their labels and spin buttons.
    bool ServiceFieldsEnabled() const { return m_enabled && m_fields.scanServices; }

private:
    void KeepInOrder(EField changed);
};
