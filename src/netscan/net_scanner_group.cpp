#include "netscan/net_scanner_group.h"

#include "foundation/message_box.h"
#include "foundation/program_trace.h"

namespace {

constexpr char kTraceFile[] = "NetScanner.trace";
constexpr char kLogFile[] = "NetScanner.log";
constexpr char kNameServerRequired[] = "A name server is required for this action!";

// An address or port text that names neither a range nor a readable file would scan what
// the engine last held; the launcher refuses it instead.
void RefuseAddresses(const std::string& text) {
    ShowMessageBox(
        "The address range is neither a range of addresses nor a file that can be "
        "read:\r\n" +
            text,
        EMessageIcon::Exclamation);
}

void RefusePorts(const std::string& text) {
    ShowMessageBox(
        "The port range is neither a range of ports from 1 to 65535 nor a file "
        "that can be read:\r\n" +
            text,
        EMessageIcon::Exclamation);
}

void RefuseMissingEngine(int type) {
    ShowMessageBox("\"" + std::string(CNetScannerPage::ScanTypeName(type)) +
                       "\" cannot run in this build: its engine is not part of it yet.",
                   EMessageIcon::Exclamation);
}

}  // namespace

void CTarnwickDlg::CNetScannerPort::OnFinished() {
    WriteTrace("CTarnwickDlg::CNetScannerPort::OnFinished()");
    m_dlg.FinishFunction(kNetScanner);
}

CNetScannerGroup::CNetScannerGroup(CTarnwickDlg& dlg)
    : m_dlg(dlg),
      m_page(dlg.Settings(), dlg.Outputs(CTarnwickDlg::kNetScanner).list),
      m_port(dlg.Loop(), dlg) {
    dlg.SetFunction(CTarnwickDlg::kNetScanner,
                    {&m_page, [this] { NetScanner(); }, [this] { Stop(); },
                     [this] { return Report(); }, [this] { return LastError(); }});
}

void CNetScannerGroup::NetScanner() {
    WriteTrace("CTarnwickDlg::NetScanner()");
    m_dlg.SetCurrentFunction(CTarnwickDlg::kNetScanner);
    m_page.OnStore();
    const CNetScannerPage::CValues& fields = m_page.Fields();
    const CAddressInput addresses = ParseAddressInput(fields.addressText);
    const CPortInput ports = ParsePortInput(fields.portText);
    bool prepared = false;
    switch (fields.typeOfScan) {
        case CNetScannerPage::kScanPorts:
            prepared = PreparePortScan(addresses, ports);
            break;
        case CNetScannerPage::kResolveAddresses:
            prepared = PrepareResolveScan(addresses);
            break;
        case CNetScannerPage::kPingAddresses:
            prepared = PreparePingScan(addresses);
            break;
        default:
            break;
    }
    if (!prepared) return;
    m_page.AddRecentAddress(addresses.text);
    m_page.AddRecentPort(ports.text);
    m_page.OnShow();
    m_dlg.BeginFunction();
    if (fields.typeOfScan == CNetScannerPage::kScanPorts) StartPortScan();
}

// Gives the port scanner its address and port sets; false, with the message shown, when
// either names neither a range nor a readable file.
bool CNetScannerGroup::PreparePortScan(const CAddressInput& addresses, const CPortInput& ports) {
    const int addressResult = addresses.isRange
                                  ? m_port.SetAddressRange(addresses.start, addresses.end)
                                  : m_port.SetAddressFile(addresses.text);
    if (addressResult != 0) {
        RefuseAddresses(addresses.text);
        return false;
    }
    const int portResult = ports.isRange ? m_port.SetPortRange(ports.first, ports.last)
                                         : m_port.SetPortFile(ports.text);
    if (portResult != 0) {
        RefusePorts(ports.text);
        return false;
    }
    return true;
}

bool CNetScannerGroup::PrepareResolveScan(const CAddressInput& addresses) {
    (void)addresses;
    const CNetScannerPage::CValues& fields = m_page.Fields();
    if (fields.useNameServer && fields.nameServer.empty()) {
        ShowMessageBox(kNameServerRequired, EMessageIcon::Exclamation);
        return false;
    }
    RefuseMissingEngine(CNetScannerPage::kResolveAddresses);
    return false;
}

bool CNetScannerGroup::PreparePingScan(const CAddressInput& addresses) {
    (void)addresses;
    RefuseMissingEngine(CNetScannerPage::kPingAddresses);
    return false;
}

void CNetScannerGroup::StartPortScan() {
    const char* title = "NetScanner - Scan Ports";
    m_port.SetStatusWindow(m_dlg.StatusLine());
    m_port.SetListControl(m_dlg.Outputs(CTarnwickDlg::kNetScanner).list);
    m_port.SetReplyTimeout(5000);
    m_port.SetConnectTimeout(5000);
    m_port.OpenTraceFile(m_dlg.TraceFiles(), title, kTraceFile);
    m_port.OpenLogFile(m_dlg.LogFiles(), title, kLogFile);
    m_port.Reset();
    m_port.Go();
}

void CNetScannerGroup::Stop() {
    m_port.Cancel();
}

std::string CNetScannerGroup::Report() const {
    if (m_page.Fields().typeOfScan == CNetScannerPage::kScanPorts) return m_port.GetReportText();
    return {};
}

int CNetScannerGroup::LastError() const {
    if (m_page.Fields().typeOfScan == CNetScannerPage::kScanPorts) {
        return m_port.GetLastErrorCode();
    }
    return 0;
}

std::string CNetScannerGroup::HostsFileName() const {
    const CNetScannerPage::CValues& fields = m_page.Fields();
    return fields.generateHostsFile ? fields.hostsFile : std::string();
}
