/*
 * Joins the page, the scan engine and the main window. The constructor registers the callbacks for
 * launch, stop and report; a launch gives the engine its outputs and range and then starts it, and
 * the end of the scan comes back as the host's Stop.
 */
#include "dbscan/db_scanner_group.h"

CDBScannerGroup::CDBScannerGroup(IFunctionHost& host)
    : m_host(host), m_page(host.Settings(), host.HostInput()), m_engine(host) {
    // The callbacks hold this and the page's address, so the group must stay where it was built.
    host.SetFunction(IFunctionHost::kDBScanner, {.page = &m_page,
                                                 .launch = [this] { DBScanner(); },
                                                 .stop =
                                                     [this] {
                                                         m_host.EndFunction();
                                                         StopDBScanner();
                                                     },
                                                 .report = [this] { return GetDBScannerReport(); },
                                                 .readsCommandLine = false});
}

CDBScanRange CDBScannerGroup::Range() const {
    const CDBScannerPage::CValues& fields = m_page.Fields();
    return {fields.scanServices, fields.startWithService, fields.endWithService};
}

void CDBScannerGroup::DBScanner() {
    m_host.SetCurrentFunction(IFunctionHost::kDBScanner);
    m_engine.SetListControl(m_host.Outputs(IFunctionHost::kDBScanner).list);
    m_engine.SetStatusWindow(m_host.StatusLine());
    m_engine.Reset(Range());
    // Must precede Go, which can fail at once and call the host's Stop before it returns.
    m_host.BeginFunction();
    m_engine.Go();
}

void CDBScannerGroup::StopDBScanner() {
    // Cancelled before OnClose, so no look-up is pending when the window closes.
    m_engine.Cancel();
    if (m_host.QuitAfterRun()) m_host.OnClose();
}

std::string CDBScannerGroup::GetDBScannerReport() const {
    return m_engine.GetReportText(Range());
}
