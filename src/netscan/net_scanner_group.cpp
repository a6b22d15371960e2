#include "netscan/net_scanner_group.h"

#include <algorithm>
#include <cctype>

#include "addresses/address_range.h"
#include "foundation/host_input.h"
#include "foundation/message_box.h"
#include "foundation/program_trace.h"

namespace {

constexpr char kFileName[] = "NetScanner";  // NetScanner.trace and NetScanner.log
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

// A range the engines cannot walk (CAddressRange): one whose first address is above its last
// (the walk upwards would run through the whole address space), one of an IPv4 and an IPv6
// address, and an IPv6 range wider than one /120.
bool RefuseRange(const CAddressInput& addresses) {
    if (!addresses.isRange) return false;
    CAddressRange range;
    const CAddressRange::ECheck check = range.Set(addresses.start, addresses.end);
    if (check == CAddressRange::kRange) return false;
    ShowMessageBox(CAddressRange::RefusalText(check, addresses.text), EMessageIcon::Exclamation);
    return true;
}

// A text a port scan takes as one host: a host name with a letter in it, so that a text of
// digits and dots that is no address ("10.0.0.300") is refused as before.
bool IsScanHostName(std::string_view text) {
    const bool letter = std::any_of(text.begin(), text.end(), [](unsigned char c) {
        return std::isalpha(c) != 0;
    });
    return letter && IsHostNameText(text) != 0;
}

// Likewise a port range whose first port is above its last would scan only its first port.
bool RefuseReversedPorts(const CPortInput& ports) {
    if (!ports.isRange || ports.first <= ports.last) return false;
    ShowMessageBox("The first port of the range is above its last port:\r\n" + ports.text,
                   EMessageIcon::Exclamation);
    return true;
}

}  // namespace

void CNetScannerPort::OnFinished() {
    WriteTrace("CTarnwickDlg::CNetScannerPort::OnFinished()");
    m_host.FinishFunction(IFunctionHost::kNetScanner);
}

void CNetScannerPing::OnFinished() {
    WriteTrace("CTarnwickDlg::CNetScannerPing::OnFinished()");
    m_host.FinishFunction(IFunctionHost::kNetScanner);
}

void CNetScannerResolve::OnFinished() {
    WriteTrace("CTarnwickDlg::CNetScannerResolve::OnFinished()");
    m_host.FinishFunction(IFunctionHost::kNetScanner);
}

CNetScannerGroup::CNetScannerGroup(IFunctionHost& host)
    : m_host(host),
      m_page(host.Settings(), host.HostInput(), host.Outputs(IFunctionHost::kNetScanner).list),
      m_port(host),
      m_ping(host),
      m_resolve(host) {
    host.SetFunction(IFunctionHost::kNetScanner,
                     {&m_page, [this] { NetScanner(); }, [this] { Stop(); },
                      [this] { return Report(); }, [this] { return LastError(); }});
}

void CNetScannerGroup::NetScanner() {
    WriteTrace("CTarnwickDlg::NetScanner()");
    OpenLaunch(m_host, IFunctionHost::kNetScanner, m_page);
    const CNetScannerPage::CValues& fields = m_page.Fields();
    const CAddressInput addresses = ParseAddressInput(fields.addressText);
    const CPortInput ports = ParsePortInput(fields.portText);
    if (RefuseRange(addresses)) return;
    if (fields.typeOfScan == CNetScannerPage::kScanPorts && RefuseReversedPorts(ports)) return;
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
    m_host.BeginFunction();
    switch (fields.typeOfScan) {
        case CNetScannerPage::kScanPorts:
            StartPortScan();
            break;
        case CNetScannerPage::kResolveAddresses:
            StartResolveScan();
            break;
        default:
            StartPingScan();
            break;
    }
}

// Gives the port scanner its address and port sets; false, with the message shown, when
// either names neither a range nor a readable file. An address text that is neither but a
// host name is the one host of the scan, resolved when it starts.
bool CNetScannerGroup::PreparePortScan(const CAddressInput& addresses, const CPortInput& ports) {
    int addressResult = addresses.isRange ? m_port.SetAddressRange(addresses.start, addresses.end)
                                          : m_port.SetAddressFile(addresses.text);
    if (addressResult != 0 && IsScanHostName(addresses.text)) {
        m_port.SetAddressHost(addresses.text);
        addressResult = 0;
    }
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

// The name-service engine's address set, after the name-server check NSLookUp makes too.
bool CNetScannerGroup::PrepareResolveScan(const CAddressInput& addresses) {
    const CNetScannerPage::CValues& fields = m_page.Fields();
    if (fields.useNameServer && fields.nameServer.empty()) {
        ShowMessageBox(kNameServerRequired, EMessageIcon::Exclamation);
        return false;
    }
    if (addresses.isRange) {
        m_resolve.SetAddressRange(addresses.start, addresses.end);
    } else if (m_resolve.SetAddressFile(addresses.text) != 0) {
        RefuseAddresses(addresses.text);
        return false;
    }
    return true;
}

bool CNetScannerGroup::PreparePingScan(const CAddressInput& addresses) {
    if (addresses.isRange) {
        m_ping.SetRange(addresses.start, addresses.end);
    } else if (m_ping.SetAddressFile(addresses.text) != 0) {
        RefuseAddresses(addresses.text);
        return false;
    }
    return true;
}

void CNetScannerGroup::StartPortScan() {
    const char* title = "NetScanner - Scan Ports";
    m_port.SetStatusWindow(m_host.StatusLine());
    m_port.SetListControl(m_host.Outputs(IFunctionHost::kNetScanner).list);
    m_port.SetRunData(m_host.Outputs(IFunctionHost::kNetScanner).data);
    m_port.SetReplyTimeout(5000);
    m_port.SetConnectTimeout(5000);
    m_port.SetProbesAtOnce(m_page.Fields().probesAtOnce);
    m_port.SetProbeRate(static_cast<std::uint32_t>(m_page.Fields().probesPerSecond));
    m_port.StartRun(m_host.FileSwitches(), title, kFileName);
}

void CNetScannerGroup::StartResolveScan() {
    const char* title = "NetScanner - Resolve Range";
    const CNetScannerPage::CValues& fields = m_page.Fields();
    m_resolve.SetStatusWindow(m_host.StatusLine());
    m_resolve.SetListControl(m_host.Outputs(IFunctionHost::kNetScanner).list);
    if (fields.useNameServer) {
        m_resolve.SetNameServer(fields.nameServer);
        m_resolve.SetSearchType("PTR ");
    } else {
        m_resolve.SetSearchType("Use Winsock Function GetHostByX");
    }
    m_resolve.SetProtocol(0);
    m_resolve.SetVerbose(false);
    m_resolve.SetRecursionDesired(true);
    m_resolve.SetLocalInfoMode(false);
    m_resolve.SetTimeout(5);
    m_resolve.SetProbesAtOnce(fields.probesAtOnce);
    m_resolve.SetProbeRate(static_cast<std::uint32_t>(fields.probesPerSecond));
    // A hosts file that cannot be created leaves the scan without one.
    if (const std::string hosts = HostsFileName(); !hosts.empty()) m_resolve.SetHostsFile(hosts);
    m_resolve.StartRun(m_host.FileSwitches(), title, kFileName);
}

void CNetScannerGroup::StartPingScan() {
    const char* title = "NetScanner - Ping Range";
    m_ping.SetStatusWindow(m_host.StatusLine());
    m_ping.SetListControl(m_host.Outputs(IFunctionHost::kNetScanner).list);
    m_ping.SetMode(CICMPSocket::kPingRangeMode);
    m_ping.SetTimeout(5);
    m_ping.SetDelay(0);
    m_ping.SetPacketCount(1);
    m_ping.SetPacketSize(64);
    m_ping.SetDontFragment(false);
    m_ping.SetResolveAddresses(true);
    m_ping.SetQuiet(false);
    m_ping.SetProbesAtOnce(m_page.Fields().probesAtOnce);
    m_ping.SetProbeRate(static_cast<std::uint32_t>(m_page.Fields().probesPerSecond));
    if (const std::string hosts = HostsFileName(); !hosts.empty()) m_ping.SetHostsFile(hosts);
    m_ping.StartRun(m_host.FileSwitches(), title, kFileName);
}

void CNetScannerGroup::Stop() {
    m_port.Cancel();
    m_ping.Cancel();
    m_resolve.Cancel();
}

std::string CNetScannerGroup::Report() const {
    switch (m_page.Fields().typeOfScan) {
        case CNetScannerPage::kScanPorts:
            return m_port.GetReportText();
        case CNetScannerPage::kResolveAddresses:
            return m_resolve.GetReportText("NetScanner - Resolve Range");
        case CNetScannerPage::kPingAddresses:
            return m_ping.GetReportText();
        default:
            return {};
    }
}

int CNetScannerGroup::LastError() const {
    switch (m_page.Fields().typeOfScan) {
        case CNetScannerPage::kScanPorts:
            return m_port.GetLastErrorCode();
        case CNetScannerPage::kResolveAddresses:
            return m_resolve.GetLastErrorCode();
        case CNetScannerPage::kPingAddresses:
            return m_ping.GetLastErrorCode();
        default:
            return 0;
    }
}

std::string CNetScannerGroup::HostsFileName() const {
    const CNetScannerPage::CValues& fields = m_page.Fields();
    return fields.generateHostsFile ? fields.hostsFile : std::string();
}
