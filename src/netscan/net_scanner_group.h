// CNetScannerGroup: the NetScanner function (index 7): its page, its engines and the
// launcher that reads the page's address and port texts into a range or a file (for a port
// scan also one host name) and starts the scan of the chosen type: "Scan Ports" on the port
// scanner, "Ping Addresses" on the ICMP echo engine in its ping-range mode, "Resolve
// Addresses" on the name-service engine in its address-range mode. Ranges and address files
// may be IPv4 or IPv6 (CAddressRange), for every scan type. The last two can write a hosts
// file of the names they find.
// Every class here keeps the main window (IFunctionHost) it serves: the window owns the group and
// outlives it and its engines.
#pragma once

#include <string>

#include "dns/ns_lookup.h"
#include "icmp/icmp_socket.h"
#include "netscan/net_scanner_page.h"
#include "netscan/port_scanner.h"
#include "netscan/scan_range_text.h"
#include "shell/function_host.h"

class CNetScannerPort : public CPortScanner {
public:
    explicit CNetScannerPort(IFunctionHost& host) : CPortScanner(host.Loop()), m_host(host) {}
    void OnFinished() override;

private:
    IFunctionHost& m_host;
};

class CNetScannerPing : public CICMPSocket {
public:
    explicit CNetScannerPing(IFunctionHost& host) : CICMPSocket(host.Loop()), m_host(host) {}
    void OnFinished() override;

private:
    IFunctionHost& m_host;
};

class CNetScannerResolve : public CNSLookUp {
public:
    explicit CNetScannerResolve(IFunctionHost& host) : CNSLookUp(host.Loop()), m_host(host) {}
    void OnFinished() override;

private:
    IFunctionHost& m_host;
};

class CNetScannerGroup : public CFunctionGroup {
public:
    explicit CNetScannerGroup(IFunctionHost& host);

    // The launcher: Go on the NetScanner tab.
    void NetScanner();
    // Stop: the port scanner, the ICMP engine and the name-service engine in turn; the one
    // that runs calls its completion.
    void Stop();
    // The report of the scan type the page shows.
    std::string Report() const;
    int LastError() const;

    CNetScannerPage& Page() { return m_page; }
    CNetScannerPort& PortScanner() { return m_port; }
    CNetScannerPing& PingScanner() { return m_ping; }
    CNetScannerResolve& ResolveScanner() { return m_resolve; }

    // The hosts file a ping or resolve scan is to write: "" when none is asked for.
    std::string HostsFileName() const;

private:
    bool PreparePortScan(const CAddressInput& addresses, const CPortInput& ports);
    bool PrepareResolveScan(const CAddressInput& addresses);
    bool PreparePingScan(const CAddressInput& addresses);
    void StartPortScan();
    void StartResolveScan();
    void StartPingScan();

    IFunctionHost& m_host;
    CNetScannerPage m_page;
    CNetScannerPort m_port;
    CNetScannerPing m_ping;
    CNetScannerResolve m_resolve;
};
