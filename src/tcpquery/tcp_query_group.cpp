#include "tcpquery/tcp_query_group.h"

#include "foundation/host_input.h"
#include "foundation/message_box.h"
#include "foundation/program_trace.h"

namespace {

constexpr int kFingerPort = 79;
constexpr int kWhoIsPort = 43;
constexpr int kQuoteOfDayPort = 17;

}  // namespace

CTCPQueryCompletion::CTCPQueryCompletion(CTarnwickDlg& dlg, int function, const char* traceName)
    : CTCPSocket(dlg.Loop()), m_dlg(dlg), m_function(function), m_traceName(traceName) {}

void CTCPQueryCompletion::OnFinished() {
    WriteTrace(m_traceName);
    m_dlg.FinishFunction(m_function);
}

CTCPQueryGroup::CTCPQueryGroup(CTarnwickDlg& dlg)
    : m_dlg(dlg),
      m_fingerPage(dlg.Settings(), dlg),
      m_whoIsPage(dlg.Settings(), dlg),
      m_quoteOfDayPage(dlg.Settings(), dlg),
      m_finger(dlg),
      m_whoIs(dlg),
      m_quoteOfDay(dlg) {
    auto add = [&dlg](int index, CFunctionPage* page, auto launch, CTCPSocket& engine) {
        dlg.SetFunction(index, {page, launch, [&engine] { engine.Cancel(); },
                                [&engine] { return engine.GetReportText(); },
                                [&engine] { return engine.GetLastErrorCode(); }});
    };
    add(
        CTarnwickDlg::kFinger, &m_fingerPage, [this] { Finger(); }, m_finger);
    add(
        CTarnwickDlg::kWhoIs, &m_whoIsPage, [this] { WhoIs(); }, m_whoIs);
    add(
        CTarnwickDlg::kQuoteOfDay, &m_quoteOfDayPage, [this] { QuoteOfDay(); }, m_quoteOfDay);
}

bool CTCPQueryGroup::CheckHost(const std::string& host) {
    if (!RefuseHost(host)) return true;
    m_dlg.Stop();
    return false;
}

void CTCPQueryGroup::Finger() {
    WriteTrace("CTarnwickDlg::Finger()");
    m_dlg.SetCurrentFunction(CTarnwickDlg::kFinger);
    m_fingerPage.OnStore();
    CFingerPage::CValues& fields = m_fingerPage.Fields();
    if (!CheckHost(fields.host)) return;
    std::string item = fields.query.empty() ? fields.host : fields.query + "@" + fields.host;
    m_fingerPage.RecentList().Add(item);
    m_fingerPage.OnShow();
    m_dlg.BeginFunction();
    Start(m_finger, CTarnwickDlg::kFinger, "Finger", SplitHostPort(fields.host, kFingerPort),
          (fields.verbose ? "/W " : "") + fields.query,
          m_dlg.Settings().GetText("Finger", "FireWall"), fields.clearOutput);
}

void CTCPQueryGroup::WhoIs() {
    WriteTrace("CTarnwickDlg::WhoIs()");
    m_dlg.SetCurrentFunction(CTarnwickDlg::kWhoIs);
    m_whoIsPage.OnStore();
    CWhoIsPage::CValues& fields = m_whoIsPage.Fields();
    if (!CheckHost(fields.host)) return;
    m_whoIsPage.RecentHosts().Add(fields.host);
    m_whoIsPage.RecentQueries().Add(fields.query);
    m_whoIsPage.OnShow();
    m_dlg.BeginFunction();
    Start(m_whoIs, CTarnwickDlg::kWhoIs, "WhoIs", SplitHostPort(fields.host, kWhoIsPort),
          fields.query, m_dlg.Settings().GetText("WhoIs", "FireWall"), fields.clearOutput);
}

void CTCPQueryGroup::QuoteOfDay() {
    WriteTrace("CTarnwickDlg::QuoteOfDay()");
    m_dlg.SetCurrentFunction(CTarnwickDlg::kQuoteOfDay);
    m_quoteOfDayPage.OnStore();
    CQuoteOfDayPage::CValues& fields = m_quoteOfDayPage.Fields();
    if (!CheckHost(fields.host)) return;
    m_quoteOfDayPage.RecentList().Add(fields.host);
    m_quoteOfDayPage.OnShow();
    m_dlg.BeginFunction();
    Start(m_quoteOfDay, CTarnwickDlg::kQuoteOfDay, "QuoteOfDay",
          SplitHostPort(fields.host, kQuoteOfDayPort), "", "", fields.clearOutput);
}

void CTCPQueryGroup::Start(CTCPSocket& engine, int function, const char* title,
                           const CHostPort& target, std::string request, std::string firewall,
                           bool clearOutput) {
    engine.SetStatusWindow(m_dlg.StatusLine());
    engine.SetOutputPane(m_dlg.Outputs(function).pane);
    engine.SetQuiet(false);
    engine.SetTitle(title);
    engine.SetHostName(target.host);
    engine.SetPort(target.port);
    engine.SetQuery(std::move(request));
    engine.SetFirewall(std::move(firewall));
    engine.SetClearOutput(clearOutput);
    const std::string name(title);
    engine.OpenTraceFile(m_dlg.TraceFiles(), title, name + ".trace");
    engine.OpenLogFile(m_dlg.LogFiles(), title, name + ".log");
    engine.Reset();
    engine.Go();
}
