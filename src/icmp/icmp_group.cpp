#include "icmp/icmp_group.h"

#include <netinet/in.h>

#include <memory>

#include "foundation/host_input.h"
#include "foundation/ip_address.h"
#include "foundation/message_box.h"
#include "foundation/program_trace.h"

using namespace platform;

namespace {

constexpr char kNoIcmpText[] =
    "This release of Tarnwick requires Sockets 2! Since your computer does not have the\r\n"
    "required Socket version installed, some of the features of Tarnwick will be disabled!\r\n"
    "Refer to the Tarnwick help file for information on how to upgrade your Socket stack.\r\n"
    "On Linux: run Tarnwick with CAP_NET_RAW (or as root), or allow your group the ICMP "
    "socket in net.ipv4.ping_group_range.";

// Starts an engine on one of the two lists with what Ping and TraceRoute share.
void SetUpEngine(CICMPSocket& engine, CTarnwickDlg& dlg, int index, const CIcmpPage& page) {
    const CTarnwickDlg::COutputs& outputs = dlg.Outputs(index);
    engine.SetStatusWindow(dlg.StatusLine());
    engine.SetListControl(outputs.list);
    engine.SetStatisticsWindow(outputs.statistics);
    engine.SetHost(page.Fields().host, page.Fields().host);
    engine.SetDontFragment(page.Fields().dontFragment);
    engine.SetResolveAddresses(page.Fields().resolveAddresses);
    engine.SetQuiet(false);
}

// The launcher's input check and recent list; false when there is no host.
bool TakeHost(CTarnwickDlg& dlg, CIcmpPage& page) {
    page.OnStore();
    if (RefuseHost(page.Fields().host)) {
        dlg.Stop();
        return false;
    }
    page.AddRecentHost();
    page.OnShow();
    dlg.BeginFunction();
    return true;
}

}  // namespace

void CTarnwickDlg::CPing::OnFinished() {
    WriteTrace("CTarnwickDlg::CPing::OnFinished()");
    m_dlg.FinishFunction(kPing);
}

void CTarnwickDlg::CTraceRoute::OnFinished() {
    WriteTrace("CTarnwickDlg::CTraceRoute::OnFinished()");
    m_dlg.FinishFunction(kTraceRoute);
}

void CIcmpGroup::Install(CTarnwickDlg& dlg) {
    auto group = std::make_unique<CIcmpGroup>(dlg);
    CIcmpGroup* self = group.get();
    auto function = [](CFunctionPage& page, CICMPSocket& engine, std::function<void()> launch,
                       std::function<void(int)> doubleClick) {
        return CTarnwickDlg::CFunction{.page = &page,
                                       .launch = std::move(launch),
                                       .stop = [&engine] { engine.Cancel(); },
                                       .report = [&engine] { return engine.GetReportText(); },
                                       .lastError = [&engine] { return engine.GetLastErrorCode(); },
                                       .doubleClick = std::move(doubleClick),
                                       .running = [&engine] { return engine.IsRunning(); }};
    };
    dlg.SetFunction(CTarnwickDlg::kPing,
                    function(
                        self->m_pingPage, self->m_ping, [self] { self->Ping(); },
                        [self](int row) { self->OnDblclkPingListctrl(row); }));
    dlg.SetFunction(CTarnwickDlg::kTraceRoute,
                    function(
                        self->m_traceRoutePage, self->m_traceRoute, [self] { self->TraceRoute(); },
                        [self](int row) { self->OnDblclkTracerouteListctrl(row); }));
    dlg.AddGroup(std::move(group));
}

CIcmpGroup::CIcmpGroup(CTarnwickDlg& dlg)
    : m_dlg(dlg), m_pingPage(dlg), m_traceRoutePage(dlg), m_ping(dlg), m_traceRoute(dlg) {}

void CIcmpGroup::OnInitDialog() {
    for (int index : {CTarnwickDlg::kPing, CTarnwickDlg::kTraceRoute}) {
        if (IListOutput* list = m_dlg.Outputs(index).list) {
            list->SetColumns({"#", "Address", "Host Name", "Msg Type", "TTL", "Time"});
        }
    }
    if (ProbeRawIcmp(m_dlg.Loop().Sockets())) return;
    ShowMessageBox(kNoIcmpText, EMessageIcon::Stop);
    m_dlg.SetRawIcmpAvailable(false);
    m_pingPage.Enable(false);
    m_traceRoutePage.Enable(false);
}

bool CIcmpGroup::ProbeRawIcmp(CSocketLayer& sockets) {
    SOCKET probe = sockets.Socket(AF_INET, SOCK_RAW, IPPROTO_ICMP);
    if (probe == INVALID_SOCKET) return false;
    const int ttl = 5;
    const bool ok = sockets.SetSockOpt(probe, IPPROTO_IP, IP_TTL, &ttl, sizeof ttl) == 0;
    sockets.CloseSocket(probe);
    return ok;
}

void CIcmpGroup::Ping() {
    WriteTrace("CTarnwickDlg::Ping()");
    m_dlg.SetCurrentFunction(CTarnwickDlg::kPing);
    if (!TakeHost(m_dlg, m_pingPage)) return;
    m_ping.SetMode(CICMPSocket::kPingMode);
    SetUpEngine(m_ping, m_dlg, CTarnwickDlg::kPing, m_pingPage);
    m_ping.SetTimeout(m_pingPage.Timeout());
    m_ping.SetDelay(m_pingPage.Delay());
    m_ping.SetPacketCount(m_pingPage.Packets());
    m_ping.SetPacketSize(m_pingPage.PacketSize());
    m_ping.OpenTraceFile(m_dlg.TraceFiles(), "Ping", "Ping.trace");
    m_ping.OpenLogFile(m_dlg.LogFiles(), "Ping", "Ping.log");
    m_ping.Reset();
    m_ping.Go();
}

void CIcmpGroup::TraceRoute() {
    WriteTrace("CTarnwickDlg::TraceRoute()");
    m_dlg.SetCurrentFunction(CTarnwickDlg::kTraceRoute);
    if (!TakeHost(m_dlg, m_traceRoutePage)) return;
    m_traceRoute.SetMode(CICMPSocket::kTraceRouteMode);
    SetUpEngine(m_traceRoute, m_dlg, CTarnwickDlg::kTraceRoute, m_traceRoutePage);
    m_traceRoute.SetTimeout(m_traceRoutePage.Timeout());
    m_traceRoute.SetPacketCount(1);
    m_traceRoute.SetPacketSize(m_traceRoutePage.PacketSize());
    m_traceRoute.SetHopRange(m_traceRoutePage.FirstHop(), m_traceRoutePage.LastHop());
    m_traceRoute.OpenTraceFile(m_dlg.TraceFiles(), "TraceRoute", "TraceRoute.trace");
    m_traceRoute.OpenLogFile(m_dlg.LogFiles(), "TraceRoute", "TraceRoute.log");
    m_traceRoute.Reset();
    m_traceRoute.Go();
}

void CIcmpGroup::OnDblclkPingListctrl(int row) {
    WriteTrace("CTarnwickDlg::OnDblclkPingListctrl()");
    LookUpRow(m_ping, CTarnwickDlg::kPing, row);
}

void CIcmpGroup::OnDblclkTracerouteListctrl(int row) {
    WriteTrace("CTarnwickDlg::OnDblclkTracerouteListctrl()");
    LookUpRow(m_traceRoute, CTarnwickDlg::kTraceRoute, row);
}

void CIcmpGroup::LookUpRow(CICMPSocket& engine, int index, int row) {
    IListOutput* list = m_dlg.Outputs(index).list;
    if (row < 0 || list == nullptr || row >= list->RowCount()) return;
    const std::string address = list->GetCell(row, "Address");
    CIPAddress converted;
    if (address.empty() || !converted.SetFromText(address)) {
        ShowMessageBox("Sorry, cannot resolve this host", EMessageIcon::Exclamation);
        return;
    }
    m_dlg.BeginFunction();
    engine.SetStatusWindow(m_dlg.StatusLine());
    engine.SetListControl(list);
    engine.ReverseLookUp(row, address);
}
