/*
 * Keeps the page's values twice: m_controls as they are being edited, and m_fields as accepted,
 * from which the scan range and the settings are taken. Leaving a field or spinning it first
 * stores the controls, then corrects the fields and shows them again, so that both copies agree
 * afterwards.
 */
#include "dbscan/db_scanner_page.h"

#include <algorithm>

namespace {

int ClampPort(int value) {
    return std::clamp(value, 1, 65535);
}

}  // namespace

CDBScannerPage::CDBScannerPage(CSettings& settings, const CHostInputOptions& hostInput)
    : CPageModel(settings, hostInput) {
    m_fields.scanProtocols = settings.GetNumber(kSection, "Scan Protocols", 1) != 0;
    m_fields.scanServices = settings.GetNumber(kSection, "Scan Services", 0) != 0;
    // Exactly one scan stays chosen: both flags set, or neither, becomes a protocol scan.
    if (m_fields.scanProtocols || !m_fields.scanServices) {
        m_fields.scanProtocols = true;
        m_fields.scanServices = false;
    }
    m_fields.startWithService = ClampPort(settings.GetNumber(kSection, "Start With Service", 1));
    m_fields.endWithService = ClampPort(settings.GetNumber(kSection, "End With Service", 65535));
    // A stored range in the wrong order shrinks to its end: 500 to 100 becomes 100 to 100. Both
    // were clamped before, so the result is a valid port.
    if (m_fields.endWithService < m_fields.startWithService) {
        m_fields.startWithService = m_fields.endWithService;
    }
    // Without this the controls would keep their defaults, and the next OnStore would write those
    // over the loaded values.
    OnShow();
    Enable(true);
}

CDBScannerPage::~CDBScannerPage() {
    m_settings.SetNumber(kSection, "Scan Protocols", m_fields.scanProtocols ? 1 : 0);
    m_settings.SetNumber(kSection, "Scan Services", m_fields.scanServices ? 1 : 0);
    m_settings.SetNumber(kSection, "Start With Service", m_fields.startWithService);
    m_settings.SetNumber(kSection, "End With Service", m_fields.endWithService);
}

void CDBScannerPage::OnStore() {
    CChangeScope scope(*this);
    m_fields = m_controls;
}

void CDBScannerPage::OnShow() {
    CChangeScope scope(*this);
    m_controls = m_fields;
}

void CDBScannerPage::OnAfterRun() {
    CChangeScope scope(*this);
    OnStore();
    SetFocus(EFocus::kScanProtocols);
}

void CDBScannerPage::OnScanProtocols() {
    CChangeScope scope(*this);
    // Both copies are set together, or a later OnStore would bring back the old choice from the
    // controls.
    m_fields.scanProtocols = m_controls.scanProtocols = true;
    m_fields.scanServices = m_controls.scanServices = false;
    Enable(true);
}

void CDBScannerPage::OnScanServices() {
    CChangeScope scope(*this);
    m_fields.scanProtocols = m_controls.scanProtocols = false;
    m_fields.scanServices = m_controls.scanServices = true;
    Enable(true);
}

void CDBScannerPage::OnLeaveField(EField field) {
    CChangeScope scope(*this);
    OnStore();
    KeepInOrder(field);
    OnShow();
}

void CDBScannerPage::Spin(EField field, int step) {
    CChangeScope scope(*this);
    OnStore();
    int& value = field == kStartWithService ? m_fields.startWithService : m_fields.endWithService;
    // The sum is made in 64 bits and limited before the cast, so a huge step cannot overflow:
    // 65535 + 2147483647 becomes 1000000 and then 65535.
    value = ClampPort(static_cast<int>(
        std::clamp<long long>(static_cast<long long>(value) + step, -1'000'000, 1'000'000)));
    KeepInOrder(field);
    OnShow();
    SetFocus(field == kStartWithService ? EFocus::kStartWithService : EFocus::kEndWithService);
}

void CDBScannerPage::KeepInOrder(EField changed) {
    CValues& v = m_fields;
    v.startWithService = ClampPort(v.startWithService);
    v.endWithService = ClampPort(v.endWithService);
    if (v.endWithService >= v.startWithService) return;
    // The field just changed wins. For 500 to 100, a changed end gives 100 to 100 and a changed
    // start gives 500 to 500.
    if (changed == kEndWithService) {
        v.startWithService = v.endWithService;
    } else {
        v.endWithService = v.startWithService;
    }
}
