// CNetScannerGroup: the NetScanner function (index 7): its page, its engines and the
// launcher that reads the page's address and port texts into a range or a file and starts
// the scan of the chosen type. "Scan Ports" runs on the port scanner; "Ping Addresses" and
// "Resolve Addresses" run on the ICMP and name-service engines, which this group does not
// hold yet, so those two types are refused with a message until they are wired in.
#pragma once

#include <string>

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

class CNetScannerGroup : public CFunctionGroup {
public:
    explicit CNetScannerGroup(CTarnwickDlg& dlg);

    // The launcher: Go on the NetScanner tab.
    void NetScanner();
    // Stop: every engine of NetScanner in turn; the one that runs calls its completion.
    void Stop();
    // The report of the scan type the page shows.
    std::string Report() const;
    int LastError() const;

    CNetScannerPage& Page() { return m_page; }
    CTarnwickDlg::CNetScannerPort& PortScanner() { return m_port; }

    // The hosts file a ping or resolve scan is to write: "" when none is asked for.
    std::string HostsFileName() const;

private:
    bool PreparePortScan(const CAddressInput& addresses, const CPortInput& ports);
    bool PrepareResolveScan(const CAddressInput& addresses);
    bool PreparePingScan(const CAddressInput& addresses);
    void StartPortScan();

    CTarnwickDlg& m_dlg;
    CNetScannerPage m_page;
    CTarnwickDlg::CNetScannerPort m_port;
};
