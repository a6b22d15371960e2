/*
 * Ties the dialog's ping and trace route functions to the engines that run them. The constructor
 * hands the host a set of callbacks per function; a launch reads the page, then configures and
 * starts either the one-off engine or the kept run. A flag per function, set at launch, tells the
 * report and last-error callbacks which of the two ran last. When a run ends, the engine tells the
 * host by function index. Both functions are switched off at dialog start if neither IP family
 * gives a usable ICMP socket.
 */
#include "icmp/icmp_group.h"

#include <netinet/in.h>

#include <optional>

#include "foundation/message_box.h"
#include "foundation/program_trace.h"
#include "foundation/result_columns.h"
#include "icmp/echo_family.h"

using namespace platform;

namespace {

constexpr char kNoIcmpText[] =
    "This release of Tarnwick requires Sockets 2! Since your computer does not have the\r\n"
    "required Socket version installed, some of the features of Tarnwick will be disabled!\r\n"
    "Refer to the Tarnwick help file for information on how to upgrade your Socket stack.\r\n";
constexpr char kLinuxIcmpHint[] =
    "On Linux: run Tarnwick with CAP_NET_RAW (or as root), or allow your group the ICMP "
    "socket in net.ipv4.ping_group_range.";
constexpr char kGoIsOff[] = "Go is off here: this user may open no ICMP socket. ";

// A row's address, in the echo list and in a kept trace's hop table alike.
static_assert(int{kEchoAddress} == int{kHopAddress});

// Starts an engine on one of the two lists with what Ping and TraceRoute share.
void SetUpEngine(CICMPSocket& engine, IFunctionHost& host, int index, const CIcmpPage& page,
                 const CPingHost& target) {
    // The function index selects the list and statistics outputs, so ping and trace route write to
    // separate places while sharing the host's status line.
    const IFunctionHost::COutputs& outputs = host.Outputs(index);
    engine.SetStatusWindow(host.StatusLine());
    engine.SetListControl(outputs.list);
    engine.SetStatisticsWindow(outputs.statistics);
    engine.SetHost(target);
    engine.SetDontFragment(page.Fields().dontFragment);
    engine.SetResolveAddresses(page.Fields().resolveAddresses);
    engine.SetQuiet(false);
}

// The launch prologue of Ping and TraceRoute, and the page's host classified; none when there
// is no host. Any host goes on, IPv6 addresses included.
std::optional<CPingHost> TakeHost(IFunctionHost& host, int function, CIcmpPage& page) {
    OpenLaunch(host, function, page);
    // A reference to the page's own field, so the calls below work on the stored text and not on a
    // copy.
    std::string& text = page.Fields().host;
    // Without a host the launch stops between OpenLaunch and BeginLaunch, and the callers return
    // before touching an engine.
    if (!HostEntered(host, text)) return std::nullopt;
    BeginLaunch(host, page, page.RecentList(), text);
    return CPingHost::FromText(text);
}

// The family's ICMP socket (raw or datagram) opens and takes a time to live (hop limit).
bool OpensEchoSocket(CSocketLayer& sockets, const CEchoFamily& family) {
    const SOCKET probe = sockets.Socket(family.family, SOCK_RAW, family.protocol);
    if (probe == INVALID_SOCKET) return false;
    // Setting the hop limit is part of the test because trace route depends on it. The result is
    // kept in a variable so that the socket is closed whether or not the option was accepted.
    const bool ok = family.SetOption(sockets, probe, family.hopLimitOption, 5);
    sockets.CloseSocket(probe);
    return ok;
}

}  // namespace

void CPing::OnFinished() {
    WriteTrace("CTarnwickDlg::CPing::OnFinished()");
    m_host.FinishFunction(IFunctionHost::kPing);
}

void CTraceRoute::OnFinished() {
    WriteTrace("CTarnwickDlg::CTraceRoute::OnFinished()");
    m_host.FinishFunction(IFunctionHost::kTraceRoute);
}

CIcmpGroup::CIcmpGroup(IFunctionHost& host)
    : m_host(host),
      m_pingPage(host.Settings(), host.HostInput()),
      m_traceRoutePage(host.Settings(), host.HostInput()),
      m_ping(host),
      m_traceRoute(host),
      m_keptPing(host, IFunctionHost::kPing),
      m_keptTrace(host, IFunctionHost::kTraceRoute) {
    // Stop, the report and the last error go to the engine of the function's last run.
    auto function = [](CFunctionPage& page, CICMPSocket& engine, CKeptRun& kept, const bool& isKept,
                       std::function<void()> launch, std::function<void(int)> doubleClick) {
        // The callbacks outlive this call, yet capturing by reference works: the parameters are
        // themselves references to members of the group. The flag has to be a reference too, since
        // a copy would freeze the value it had at construction. The group must therefore exist for
        // as long as the host may call these.
        return IFunctionHost::CFunction{
            .page = &page,
            .launch = std::move(launch),
            .stop = [&engine, &kept] {
                // Cancels both without consulting the flag, so a stop reaches whichever of them is
                // running.
                engine.Cancel();
                kept.Cancel();
            },
            .report = [&engine, &kept, &isKept] {
                return isKept ? kept.GetReportText() : engine.GetReportText();
            },
            .lastError = [&engine, &kept, &isKept] {
                return isKept ? kept.GetLastErrorCode() : engine.GetLastErrorCode();
            },
            .doubleClick = std::move(doubleClick),
            .running = [&engine, &kept] { return engine.IsRunning() || kept.IsRunning(); },
            .needsIcmp = true};
    };
    host.SetFunction(IFunctionHost::kPing,
                     function(
                         m_pingPage, m_ping, m_keptPing, m_pingKept, [this] { Ping(); },
                         [this](int row) { OnDblclkPingListctrl(row); }));
    host.SetFunction(IFunctionHost::kTraceRoute,
                     function(
                         m_traceRoutePage, m_traceRoute, m_keptTrace, m_traceKept,
                         [this] { TraceRoute(); },
                         [this](int row) { OnDblclkTracerouteListctrl(row); }));
}

void CIcmpGroup::OnInitDialog() {
    for (int index : {IFunctionHost::kPing, IFunctionHost::kTraceRoute}) {
        if (IListOutput* list = m_host.Outputs(index).list) {
            list->SetColumns(kEchoHeadings);
        }
    }
    // One usable family is enough to leave both functions on; the rest of this method runs when
    // there is none.
    if (ProbeRawIcmp(m_host.Loop().Sockets())) return;
    m_host.ShowStartupBox(std::string(kNoIcmpText) + kLinuxIcmpHint, EMessageIcon::Stop);
    m_host.SetRawIcmpAvailable(false);
    // The casts give both entries the common base type, without which the braced list has no
    // single element type to loop over.
    for (CIcmpPage* page : {static_cast<CIcmpPage*>(&m_pingPage), static_cast<CIcmpPage*>(&m_traceRoutePage)}) {
        page->Enable(false);
        page->SetNoIcmpHint(std::string(kGoIsOff) + kLinuxIcmpHint);
    }
}

bool CIcmpGroup::ProbeRawIcmp(CSocketLayer& sockets) {
    // The || stops at the first success, so IPv6 is probed just when IPv4 fails.
    return OpensEchoSocket(sockets, kEchoIPv4) || OpensEchoSocket(sockets, kEchoIPv6);
}

void CIcmpGroup::Ping() {
    WriteTrace("CTarnwickDlg::Ping()");
    const std::optional<CPingHost> target = TakeHost(m_host, IFunctionHost::kPing, m_pingPage);
    // Returning before the flag changes keeps the report and last error pointing at the previous
    // run.
    if (!target) return;
    // Set before anything starts, because the callbacks given to the host choose between engine
    // and kept run by this flag.
    m_pingKept = m_pingPage.KeepPinging();
    if (m_pingKept) {
        m_keptPing.SetMode(CPathMonitor::kKeepPinging);
        m_keptPing.SetTimeout(m_pingPage.Timeout());
        m_keptPing.SetDelay(m_pingPage.Delay());
        m_keptPing.SetRounds(0);
        m_keptPing.SetPacketSize(m_pingPage.PacketSize());
        // StartKeptRun also starts the run, so the settings particular to ping must be in place
        // before this call.
        return StartKeptRun(m_keptPing, IFunctionHost::kPing, m_pingPage, *target);
    }
    m_ping.SetMode(CICMPSocket::kPingMode);
    SetUpEngine(m_ping, m_host, IFunctionHost::kPing, m_pingPage, *target);
    m_ping.SetTimeout(m_pingPage.Timeout());
    m_ping.SetDelay(m_pingPage.Delay());
    m_ping.SetPacketCount(m_pingPage.Packets());
    m_ping.SetPacketSize(m_pingPage.PacketSize());
    m_ping.StartRun(m_host.FileSwitches(), "Ping", "Ping");
}

void CIcmpGroup::TraceRoute() {
    WriteTrace("CTarnwickDlg::TraceRoute()");
    const std::optional<CPingHost> target =
        TakeHost(m_host, IFunctionHost::kTraceRoute, m_traceRoutePage);
    if (!target) return;
    m_traceKept = m_traceRoutePage.KeepTracing();
    if (IListOutput* list = m_host.Outputs(IFunctionHost::kTraceRoute).list) {
        // Hop rows and echo rows need different headings in the same list. They are set at every
        // launch, since the previous run may have been of the other kind, and before the run
        // starts to fill rows.
        list->SetColumns(m_traceKept ? kHopHeadings : kEchoHeadings);
    }
    if (m_traceKept) {
        m_keptTrace.SetMode(CPathMonitor::kKeepTracing);
        m_keptTrace.SetTimeout(m_traceRoutePage.Timeout());
        m_keptTrace.SetDelay(m_traceRoutePage.Delay());
        m_keptTrace.SetRounds(m_traceRoutePage.Rounds());
        m_keptTrace.SetPacketSize(m_traceRoutePage.PacketSize());
        m_keptTrace.SetHopRange(m_traceRoutePage.FirstHop(), m_traceRoutePage.LastHop());
        // As with ping, mode, timing and hop range come first, because this call fills in the
        // shared settings and starts at once.
        return StartKeptRun(m_keptTrace, IFunctionHost::kTraceRoute, m_traceRoutePage, *target);
    }
    m_traceRoute.SetMode(CICMPSocket::kTraceRouteMode);
    SetUpEngine(m_traceRoute, m_host, IFunctionHost::kTraceRoute, m_traceRoutePage, *target);
    m_traceRoute.SetTimeout(m_traceRoutePage.Timeout());
    m_traceRoute.SetPacketCount(1);
    m_traceRoute.SetPacketSize(m_traceRoutePage.PacketSize());
    m_traceRoute.SetHopRange(m_traceRoutePage.FirstHop(), m_traceRoutePage.LastHop());
    m_traceRoute.SetProbesAtOnce(m_traceRoutePage.ProbesAtOnce());
    m_traceRoute.StartRun(m_host.FileSwitches(), "TraceRoute", "TraceRoute");
}

// One class serves both functions, so the stored index picks the trace text, worded as for the
// one-off engines, and the function to finish.
void CKeptRun::OnFinished() {
    WriteTrace(m_index == IFunctionHost::kPing ? "CTarnwickDlg::CPing::OnFinished()"
                                               : "CTarnwickDlg::CTraceRoute::OnFinished()");
    m_host.FinishFunction(m_index);
}

// The counterpart of SetUpEngine for a kept run: it passes on the same settings, adds the monitor
// output, and then starts the run itself.
void CIcmpGroup::StartKeptRun(CKeptRun& run, int index, const CIcmpPage& page,
                              const CPingHost& target) {
    const IFunctionHost::COutputs& outputs = m_host.Outputs(index);
    run.SetStatusWindow(m_host.StatusLine());
    run.SetListControl(outputs.list);
    run.SetStatisticsWindow(outputs.statistics);
    run.SetMonitorOutput(outputs.monitor);
    run.SetHost(target);
    run.SetDontFragment(page.Fields().dontFragment);
    run.SetResolveAddresses(page.Fields().resolveAddresses);
    run.SetQuiet(false);
    const char* name = index == IFunctionHost::kPing ? "Ping" : "TraceRoute";
    run.StartRun(m_host.FileSwitches(), name, name);
}

void CIcmpGroup::OnDblclkPingListctrl(int row) {
    WriteTrace("CTarnwickDlg::OnDblclkPingListctrl()");
    // The one-off engine does the lookup even when the rows came from a kept run.
    LookUpRow(m_ping, IFunctionHost::kPing, row);
}

void CIcmpGroup::OnDblclkTracerouteListctrl(int row) {
    WriteTrace("CTarnwickDlg::OnDblclkTracerouteListctrl()");
    LookUpRow(m_traceRoute, IFunctionHost::kTraceRoute, row);
}

void CIcmpGroup::LookUpRow(CICMPSocket& engine, int index, int row) {
    IListOutput* list = m_host.Outputs(index).list;
    // The order matters: the null test must come before RowCount is called. A click outside the
    // rows is ignored without a message.
    if (row < 0 || list == nullptr || row >= list->RowCount()) return;
    // One column index serves both kinds of table, as the static_assert above guarantees for the
    // kept trace's hop list.
    const std::string address = list->GetCell(row, kEchoAddress);
    // An empty cell or text that is no address ends here, before the host is told that a function
    // begins.
    if (address.empty() || !EchoAddressFromText(address)) {
        ShowMessageBox("Sorry, cannot resolve this host", EMessageIcon::Exclamation);
        return;
    }
    m_host.BeginFunction();
    // Set again because this engine may not have run yet, for instance when the list was filled by
    // a kept run.
    engine.SetStatusWindow(m_host.StatusLine());
    engine.SetListControl(list);
    engine.ReverseLookUp(row, address);
}
