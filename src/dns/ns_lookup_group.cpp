#include "dns/ns_lookup_group.h"

#include "dns/search_types.h"
#include "foundation/host_input.h"
#include "foundation/program_trace.h"
#include "foundation/socket_error_text.h"

void CMyNSLookUp::OnFinished() {
    WriteTrace("CTarnwickDlg::CMyNSLookUp::OnFinished()");
    m_host.FinishFunction(IFunctionHost::kNSLookUp);
}

void CLocalInfo::OnFinished() {
    WriteTrace("CTarnwickDlg::CLocalInfo::OnFinished()");
    if (!m_failure.empty()) {
        m_host.SetLocalInfoFailure(LocalHostName(), std::exchange(m_failure, {}));
        return;
    }
    std::string addresses;
    std::string_view items = LocalAddresses();
    for (std::size_t end; (end = items.find(';')) != std::string_view::npos;) {
        addresses += (addresses.empty() ? "" : ", ") + std::string(items.substr(0, end));
        items.remove_prefix(end + 1);
    }
    m_host.SetLocalInfo(LocalNames().substr(0, LocalNames().find(';')), addresses);
}

void CLocalInfo::LocalInfoFailed(std::string_view call, int error) {
    // The line that names the call and its error, without the heading and the cause.
    std::string_view text = FormatSocketError(call, error);
    std::string line(text);
    if (const auto start = text.find("\r\n"); start != std::string_view::npos) {
        const std::string_view rest = text.substr(start + 2);
        line = rest.substr(0, rest.find("\r\n"));
    }
    m_failure = line;
}

CNSLookUpGroup::CNSLookUpGroup(IFunctionHost& host)
    : m_host(host), m_page(host.Settings(), host.HostInput()), m_nsLookUp(host), m_localInfo(host) {
    host.SetFunction(IFunctionHost::kNSLookUp,
                     {.page = &m_page,
                      .launch = [this] { NSLookUp(); },
                      .stop = [this] { m_nsLookUp.Cancel(); },
                      .report = [this] { return m_nsLookUp.GetReportText("NSLookUp"); },
                      .lastError = [this] { return m_nsLookUp.GetLastErrorCode(); }});
    host.SetLocalInfoRun(
        {.launch = [this] { LocalInfo(); }, .running = [this] { return m_localInfo.IsRunning(); }});
}

void CNSLookUpGroup::NSLookUp() {
    WriteTrace("CTarnwickDlg::NSLookUp()");
    OpenLaunch(m_host, IFunctionHost::kNSLookUp, m_page);
    CNSLookUpPage::CFields& fields = m_page.Fields();
    if (fields.query.empty()) {
        return RefuseLaunch(m_host, kNoHostText, CFunctionPage::EFocus::kQuery);
    }
    if (fields.nameServer.empty() && fields.typeOfSearch != kGetHostByX) {
        return RefuseLaunch(m_host, "A name server is required for this action!");
    }
    m_page.QueryRecent().Add(fields.query);
    m_page.NameServerRecent().Add(fields.nameServer);
    m_page.OnShow();
    m_host.BeginFunction();

    ITextPane* pane = m_host.Outputs(IFunctionHost::kNSLookUp).pane;
    if (fields.clearOutput && pane) pane->Clear();
    m_nsLookUp.SetStatusWindow(m_host.StatusLine());
    m_nsLookUp.SetOutputPane(pane);
    m_nsLookUp.SetRunData(m_host.Outputs(IFunctionHost::kNSLookUp).data);
    m_nsLookUp.SetNameServer(fields.nameServer);
    m_nsLookUp.SetQuery(fields.query);
    m_nsLookUp.SetSearchType(fields.typeOfSearch);
    m_nsLookUp.SetProtocol(fields.protocol);
    m_nsLookUp.SetVerbose(fields.verbose);
    m_nsLookUp.SetRecursionDesired(fields.recursionDesired);
    m_nsLookUp.SetLocalInfoMode(false);
    m_nsLookUp.StartRun(m_host.FileSwitches(), "NSLookUp", "NSLookUp");
}

void CNSLookUpGroup::LocalInfo() {
    WriteTrace("CTarnwickDlg::LocalInfo()");
    m_localInfo.SetStatusWindow(m_host.StatusLine());
    m_localInfo.SetQuery("127.0.0.1");
    m_localInfo.SetSearchType(kGetHostByX);
    m_localInfo.SetLocalInfoMode(true);
    m_localInfo.StartRun(m_host.FileSwitches(), "LocalInfo", "LocalInfo");
}
