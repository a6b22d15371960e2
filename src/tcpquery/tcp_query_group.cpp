/*
 * Runs Finger and Quote Of The Day for the main window. The constructor registers a page, a
 * launcher and the engine's cancel, report and error calls for each function. A launcher splits
 * the host text, refuses bad input, records the launch and hands its engine to StartTextQuery,
 * which sets outputs and parameters before it starts the run.
 */
#include "tcpquery/tcp_query_group.h"

#include "foundation/program_trace.h"

namespace {

constexpr int kFingerPort = 79;
constexpr int kQuoteOfDayPort = 17;

}  // namespace

CTCPQueryGroup::CTCPQueryGroup(IFunctionHost& host)
    : m_host(host),
      m_fingerPage(host.Settings(), host.HostInput()),
      m_quoteOfDayPage(host.Settings(), host.HostInput()),
      m_finger(host),
      m_quoteOfDay(host) {
    // The callbacks hold references to the group's own engines, and the launchers hold this, so
    // the group must stay alive and in place as long as the host may call them.
    auto add = [&host](int index, CFunctionPage* page, auto launch, CTCPSocket& engine) {
        host.SetFunction(index, {page, launch, [&engine] { engine.Cancel(); },
                                 [&engine] { return engine.GetReportText(); },
                                 [&engine] { return engine.GetLastErrorCode(); }});
    };
    add(
        IFunctionHost::kFinger, &m_fingerPage, [this] { Finger(); }, m_finger);
    add(
        IFunctionHost::kQuoteOfDay, &m_quoteOfDayPage, [this] { QuoteOfDay(); }, m_quoteOfDay);
}

void CTCPQueryGroup::Finger() {
    WriteTrace("CTarnwickDlg::Finger()");
    OpenLaunch(m_host, IFunctionHost::kFinger, m_fingerPage);
    CFingerPage::CValues& fields = m_fingerPage.Fields();
    const CHostPort target = SplitHostPort(fields.host, kFingerPort);
    // HostEntered goes first, so an empty host is refused as such and not with a message about the
    // port. A refusal leaves before BeginLaunch, so the refused text is not handed on with the
    // recent list.
    if (!HostEntered(m_host, fields.host) || !HostPortValid(m_host, target)) return;
    std::string item = fields.query.empty() ? fields.host : fields.query + "@" + fields.host;
    BeginLaunch(m_host, m_fingerPage, m_fingerPage.RecentList(), item);
    StartTextQuery(m_host, m_finger, IFunctionHost::kFinger, "Finger", target,
                   (fields.verbose ? "/W " : "") + fields.query,
                   m_host.Settings().GetText("Finger", "FireWall"), fields.clearOutput);
}

void CTCPQueryGroup::QuoteOfDay() {
    WriteTrace("CTarnwickDlg::QuoteOfDay()");
    OpenLaunch(m_host, IFunctionHost::kQuoteOfDay, m_quoteOfDayPage);
    CQuoteOfDayPage::CValues& fields = m_quoteOfDayPage.Fields();
    const CHostPort target = SplitHostPort(fields.host, kQuoteOfDayPort);
    if (!HostEntered(m_host, fields.host) || !HostPortValid(m_host, target)) return;
    BeginLaunch(m_host, m_quoteOfDayPage, m_quoteOfDayPage.RecentList(), fields.host);
    // The two empty strings are the request and the firewall: the Finger relay setting has no part
    // here.
    StartTextQuery(m_host, m_quoteOfDay, IFunctionHost::kQuoteOfDay, "QuoteOfDay", target, "", "",
                   fields.clearOutput);
}

bool HostPortValid(IFunctionHost& host, const CHostPort& target) {
    if (target.error == CHostPort::kNone) return true;
    // Refused before anything is looked up or connected, as a mistyped address is.
    RefuseLaunch(host, ErrorText(target.error));
    return false;
}

void StartTextQuery(IFunctionHost& host, CTCPSocket& engine, int function, const char* title,
                    const CHostPort& target, std::string request, std::string firewall,
                    bool clearOutput, bool continues) {
    engine.SetStatusWindow(host.StatusLine());
    engine.SetOutputPane(host.Outputs(function).pane);
    engine.SetQuiet(false);
    engine.SetTitle(title);
    engine.SetHostName(target.host);
    engine.SetPort(target.port);
    engine.SetQuery(std::move(request));
    engine.SetFirewall(std::move(firewall));
    engine.SetClearOutput(clearOutput);
    // Both ways of starting come after the setters, so the run finds its target, request and
    // outputs in place.
    if (continues) {
        engine.ContinueRun(host.FileSwitches(), title, title);
    } else {
        engine.StartRun(host.FileSwitches(), title, title);
    }
}
