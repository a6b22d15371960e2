// CNetScannerGroup: the NetScanner function (index 7): its page, its engines and the
// launcher that reads the page's address and port texts into a range or a file and starts
// the scan of the chosen type: "Scan Ports" on the port scanner, "Ping Addresses" on the ICMP
// echo engine in its ping-range mode, "Resolve Addresses" on the name-service engine in its
// address-range mode. The last two can write a hosts file of the names they find.
#pragma once

#include <string>

#include "dns/ns_lookup.h"
#include "icmp/icmp_socket.h"
#include "netscan/net_scanner_page.h"
#include "netscan/port_scanner.h"
#include "netscan/scan_range_text.h"
#include "shell/tarnwick_dlg.h"

class CTarnwickDlg::CNetScannerPort : public CPortScanner {
public:
    CNetScannerPort(platform::CEventLoop& loop, CTarnwickDlg& dlg)
        : CPortScanner(loop), m_dlg(dlg) {}
    void OnFinished() override;

private:
    CTarnwickDlg& m_dlg;
};

class CTarnwickDlg::CNetScannerPing : public CICMPSocket {
public:
    explicit CNetScannerPing(CTarnwickDlg& dlg) : CICMPSocket(dlg.Loop()), m_dlg(dlg) {}
    void OnFinished() override;

private:
    CTarnwickDlg& m_dlg;
};

class CTarnwickDlg::CNetScannerResolve : public CNSLookUp {
public:
    explicit CNetScannerResolve(CTarnwickDlg& dlg) : CNSLookUp(dlg.Loop()), m_dlg(dlg) {}
    void OnFinished() override;

private:
    CTarnwickDlg& m_dlg;
};

class CNetScannerGroup : public CFunctionGroup {
public:
    explicit CNetScannerGroup(CTarnwickDlg& dlg);

    // The launcher: Go on the NetScanner tab.
    void NetScanner();
    // Stop: the port scanner, the ICMP engine and the name-service engine in turn; the one
    // that runs calls its completion.
    void Stop();
    // The report of the scan type the page shows.
    std::string Report() const;
    int LastError() const;

    CNetScannerPage& Page() { return m_page; }
    CTarnwickDlg::CNetScannerPort& PortScanner() { return m_port; }
    CTarnwickDlg::CNetScannerPing& PingScanner() { return m_ping; }
    CTarnwickDlg::CNetScannerResolve& ResolveScanner() { return m_resolve; }

    // The hosts file a ping or resolve scan is to write: "" when none is asked for.
    std::string HostsFileName() const;

private:
    bool PreparePortScan(const CAddressInput& addresses, const CPortInput& ports);
    bool PrepareResolveScan(const CAddressInput& addresses);
    bool PreparePingScan(const CAddressInput& addresses);
    void StartPortScan();
    void StartResolveScan();
    void StartPingScan();

    CTarnwickDlg& m_dlg;
    CNetScannerPage m_page;
    CTarnwickDlg::CNetScannerPort m_port;
    CTarnwickDlg::CNetScannerPing m_ping;
    CTarnwickDlg::CNetScannerResolve m_resolve;
};
