// CDBScannerPage: the model behind the DBScanner page: a protocol scan, or a service scan
// over a range of ports kept from 1 to 65535 and in order. It reads its "DBScanner"
// settings when it is made and writes them when it goes.
#pragma once

#include <string>

#include "foundation/settings.h"
#include "shell/function_page.h"

class CDBScannerPage : public CFunctionPage {
public:
    struct CValues {
        bool scanProtocols = true;
        bool scanServices = false;
        int startWithService = 1;
        int endWithService = 65535;
    };
    struct CControlState {
        bool enabled = false;
        bool checked = false;
    };
    enum EField { kStartWithService, kEndWithService };
    enum EFocus { kNoFocus, kScanProtocolsButton, kStartField, kEndField };

    static constexpr char kSection[] = "DBScanner";

    explicit CDBScannerPage(CSettings& settings);
    ~CDBScannerPage() override;
    CDBScannerPage(const CDBScannerPage&) = delete;
    CDBScannerPage& operator=(const CDBScannerPage&) = delete;

    void OnStore() override { m_fields = m_controls; }
    void OnShow() override { m_controls = m_fields; }
    void OnAfterRun() override;
    void Enable(bool enabled) override;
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

    CValues& Controls() { return m_controls; }
    const CValues& Fields() const { return m_fields; }
    CControlState ScanProtocolsButton() const { return {m_enabled, m_fields.scanProtocols}; }
    CControlState ScanServicesButton() const { return {m_enabled, m_fields.scanServices}; }
    // The two fields, their labels and spin buttons.
    bool ServiceFieldsEnabled() const { return m_enabled && m_fields.scanServices; }
    EFocus Focus() const { return m_focus; }

private:
    void KeepInOrder(EField changed);

    CSettings& m_settings;
    CValues m_controls;
    CValues m_fields;
    bool m_enabled = true;
    EFocus m_focus = kNoFocus;
};
