// CIcmpGroup: Ping and TraceRoute in the main window: their pages, their
// engines with the completions CTarnwickDlg::CPing and CTarnwickDlg::CTraceRoute,
// the launchers, Stop, the report texts, the double-click look-up on a row, and
// at start-up the columns of the two lists and the probe of the ICMP socket.
#pragma once

#include "icmp/icmp_socket.h"
#include "icmp/ping_page.h"
#include "icmp/trace_route_page.h"
#include "platform/socket_layer.h"
#include "shell/tarnwick_dlg.h"

class CTarnwickDlg::CPing : public CICMPSocket {
public:
    explicit CPing(CTarnwickDlg& dlg) : CICMPSocket(dlg.Loop()), m_dlg(dlg) {}
    void OnFinished() override;

private:
    CTarnwickDlg& m_dlg;
};

class CTarnwickDlg::CTraceRoute : public CICMPSocket {
public:
    explicit CTraceRoute(CTarnwickDlg& dlg) : CICMPSocket(dlg.Loop()), m_dlg(dlg) {}
    void OnFinished() override;

private:
    CTarnwickDlg& m_dlg;
};

class CIcmpGroup : public CFunctionGroup {
public:
    // Makes the group and gives the main window its two functions.
    static void Install(CTarnwickDlg& dlg);

    explicit CIcmpGroup(CTarnwickDlg& dlg);
    void OnInitDialog() override;

    // The launchers (Go on the Ping and TraceRoute tabs).
    void Ping();
    void TraceRoute();
    // A double-click on a row of the Ping or TraceRoute list (-1: none selected).
    void OnDblclkPingListctrl(int row);
    void OnDblclkTracerouteListctrl(int row);

    // The start-up probe: an ICMP socket can be opened and its time to live set.
    static bool ProbeRawIcmp(platform::CSocketLayer& sockets);

private:
    void LookUpRow(CICMPSocket& engine, int index, int row);

    CTarnwickDlg& m_dlg;
    CPingPage m_pingPage;
    CTraceRoutePage m_traceRoutePage;
    CTarnwickDlg::CPing m_ping;
    CTarnwickDlg::CTraceRoute m_traceRoute;
};
