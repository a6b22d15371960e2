#include "dns/ns_lookup_group.h"

#include <memory>

#include "dns/search_types.h"
#include "foundation/host_input.h"
#include "foundation/message_box.h"
#include "foundation/program_trace.h"

void CTarnwickDlg::CMyNSLookUp::OnFinished() {
    WriteTrace("CTarnwickDlg::CMyNSLookUp::OnFinished()");
    m_dlg.FinishFunction(CTarnwickDlg::kNSLookUp);
}

void CTarnwickDlg::CLocalInfo::OnFinished() {
    WriteTrace("CTarnwickDlg::CLocalInfo::OnFinished()");
    std::string addresses;
    std::string_view items = LocalAddresses();
    for (std::size_t end; (end = items.find(';')) != std::string_view::npos;) {
        addresses += (addresses.empty() ? "" : ", ") + std::string(items.substr(0, end));
        items.remove_prefix(end + 1);
    }
    m_dlg.SetLocalInfo(LocalNames().substr(0, LocalNames().find(';')), addresses);
}

CNSLookUpGroup::CNSLookUpGroup(CTarnwickDlg& dlg)
    : m_dlg(dlg), m_page(dlg.Settings(), dlg), m_nsLookUp(dlg), m_localInfo(dlg) {}

void CNSLookUpGroup::NSLookUp() {
    WriteTrace("CTarnwickDlg::NSLookUp()");
    m_dlg.SetCurrentFunction(CTarnwickDlg::kNSLookUp);
    m_page.OnStore();
    CNSLookUpPage::CFields& fields = m_page.Fields();
    const char* refusal = nullptr;
    if (fields.query.empty()) {
        refusal = "Please, enter a host name or address";
    } else if (fields.nameServer.empty() && fields.typeOfSearch != kGetHostByX) {
        refusal = "A name server is required for this action!";
    } else if (IsIPv6Literal(fields.nameServer) || IsIPv6Literal(fields.query)) {
        refusal = kIPv6NotSupported;
    }
    if (refusal) {
        ShowMessageBox(refusal, EMessageIcon::Exclamation);
        m_dlg.Stop();
        return;
    }
    m_page.QueryRecent().Add(fields.query);
    m_page.NameServerRecent().Add(fields.nameServer);
    m_page.OnShow();
    m_dlg.BeginFunction();

    ITextPane* pane = m_dlg.Outputs(CTarnwickDlg::kNSLookUp).pane;
    if (fields.clearOutput && pane) pane->Clear();
    m_nsLookUp.SetStatusWindow(m_dlg.StatusLine());
    m_nsLookUp.SetOutputPane(pane);
    m_nsLookUp.SetNameServer(fields.nameServer);
    m_nsLookUp.SetQuery(fields.query);
    m_nsLookUp.SetSearchType(fields.typeOfSearch);
    m_nsLookUp.SetProtocol(fields.protocol);
    m_nsLookUp.SetVerbose(fields.verbose);
    m_nsLookUp.SetRecursionDesired(fields.recursionDesired);
    m_nsLookUp.SetLocalInfoMode(false);
    m_nsLookUp.OpenTraceFile(m_dlg.TraceFiles(), "NSLookUp", "NSLookUp.trace");
    m_nsLookUp.OpenLogFile(m_dlg.LogFiles(), "NSLookUp", "NSLookUp.log");
    m_nsLookUp.Reset();
    m_nsLookUp.Go();
}

void CNSLookUpGroup::LocalInfo() {
    WriteTrace("CTarnwickDlg::LocalInfo()");
    m_localInfo.SetStatusWindow(m_dlg.StatusLine());
    m_localInfo.SetQuery("127.0.0.1");
    m_localInfo.SetSearchType(kGetHostByX);
    m_localInfo.SetLocalInfoMode(true);
    m_localInfo.OpenTraceFile(m_dlg.TraceFiles(), "LocalInfo", "LocalInfo.trace");
    m_localInfo.OpenLogFile(m_dlg.LogFiles(), "LocalInfo", "LocalInfo.log");
    m_localInfo.Reset();
    m_localInfo.Go();
}

void InstallNSLookUp(CTarnwickDlg& dlg) {
    auto group = std::make_unique<CNSLookUpGroup>(dlg);
    CNSLookUpGroup* g = group.get();
    dlg.SetFunction(CTarnwickDlg::kNSLookUp,
                    {.page = &g->Page(),
                     .launch = [g] { g->NSLookUp(); },
                     .stop = [g] { g->Engine().Cancel(); },
                     .report = [g] { return g->Engine().GetReportText("NSLookUp"); },
                     .lastError = [g] { return g->Engine().GetLastErrorCode(); }});
    dlg.SetLocalInfoRun({.launch = [g] { g->LocalInfo(); },
                         .running = [g] { return g->LocalInfoEngine().IsRunning(); }});
    dlg.AddGroup(std::move(group));
}
