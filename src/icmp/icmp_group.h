// CIcmpGroup: Ping and TraceRoute in the main window: their pages, their
// engines with the completions CPing and CTraceRoute,
// the launchers, Stop, the report texts, the double-click look-up on a row, the kept runs
// of both (the page's "Keep Pinging" or "Keep Tracing": path_monitor.h, whose rounds go to the
// function's monitor output as well), and
// at start-up the columns of the two lists and the probe of the ICMP sockets: Go stays
// enabled while either family's opens.
// Every class here keeps the main window (IFunctionHost) it serves: the window owns the group and
// outlives it and its engines.
#pragma once

#include "icmp/icmp_socket.h"
#include "icmp/path_monitor.h"
#include "icmp/ping_host.h"
#include "icmp/ping_page.h"
#include "icmp/trace_route_page.h"
#include "platform/socket_layer.h"
#include "shell/function_host.h"

class CPing : public CICMPSocket {
public:
    explicit CPing(IFunctionHost& host) : CICMPSocket(host.Loop()), m_host(host) {}
    void OnFinished() override;

private:
    IFunctionHost& m_host;
};

class CTraceRoute : public CICMPSocket {
public:
    explicit CTraceRoute(IFunctionHost& host) : CICMPSocket(host.Loop()), m_host(host) {}
    void OnFinished() override;

private:
    IFunctionHost& m_host;
};

// The kept runs of the two functions ("Keep Pinging", "Keep Tracing"), with the completions
// of CPing and CTraceRoute.
class CKeptRun : public CPathMonitor {
public:
    CKeptRun(IFunctionHost& host, int index) : CPathMonitor(host.Loop()), m_host(host), m_index(index) {}
    void OnFinished() override;

private:
    IFunctionHost& m_host;
    int m_index;
};

class CIcmpGroup : public CFunctionGroup {
public:
    // Gives the main window the group's two functions.
    explicit CIcmpGroup(IFunctionHost& host);
    void OnInitDialog() override;

    // The launchers (Go on the Ping and TraceRoute tabs).
    void Ping();
    void TraceRoute();
    // A double-click on a row of the Ping or TraceRoute list (-1: none selected).
    void OnDblclkPingListctrl(int row);
    void OnDblclkTracerouteListctrl(int row);

    // The start-up probe: an ICMP socket of either family can be opened and its time to live
    // (hop limit) set. A run to the family without one ends at once with its socket's error
    // (a name's run once its look-up has given the address).
    static bool ProbeRawIcmp(platform::CSocketLayer& sockets);

private:
    void LookUpRow(CICMPSocket& engine, int index, int row);
    // Starts the kept run of a function on its list; the trace list then shows the hop table.
    void StartKeptRun(CKeptRun& run, int index, const CIcmpPage& page, const CPingHost& target);

    IFunctionHost& m_host;
    CPingPage m_pingPage;
    CTraceRoutePage m_traceRoutePage;
    CPing m_ping;
    CTraceRoute m_traceRoute;
    CKeptRun m_keptPing;
    CKeptRun m_keptTrace;
    // The function's last run was a kept one: Stop, the report and the last error are its.
    bool m_pingKept = false;
    bool m_traceKept = false;
};
