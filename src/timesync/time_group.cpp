/*
 * Connects the Time page and the time engine to the main window. The constructor registers the
 * page and a set of callbacks with the host; the launch callback reads the page, hands its values
 * to the engine and starts the run. When the engine finishes, its completion reports back to the
 * host under the same function number.
 */
#include "timesync/time_group.h"

#include "foundation/program_trace.h"

CTimeSynchronizer::CTimeSynchronizer(IFunctionHost& host, platform::IClock& clock)
    : CTimeSync(host.Loop(), clock), m_host(host) {}

void CTimeSynchronizer::OnFinished() {
    WriteTrace("CTarnwickDlg::CTimeSynchronizer::OnFinished()");
    m_host.FinishFunction(IFunctionHost::kTime);
}

CTimeGroup::CTimeGroup(IFunctionHost& host, platform::IClock& clock)
    : m_host(host), m_page(host.Settings(), host.HostInput()), m_engine(host, clock) {
    // The callbacks capture this and the page is passed by address, so the group must stay where
    // it is for as long as the host can use them.
    host.SetFunction(IFunctionHost::kTime,
                     {.page = &m_page,
                      .launch = [this] { Time(); },
                      .stop = [this] { m_engine.Cancel(); },
                      .report = [this] { return m_engine.GetReportText(); },
                      .lastError = [this] { return m_engine.GetLastErrorCode(); },
                      .showsClock = true});
}

void CTimeGroup::Time() {
    WriteTrace("CTarnwickDlg::Time()");
    OpenLaunch(m_host, IFunctionHost::kTime, m_page);
    CTimePage::CValues& fields = m_page.Fields();
    // Leaves before the engine is touched, so an empty server starts no run.
    if (!HostEntered(m_host, fields.server)) return;
    BeginLaunch(m_host, m_page, m_page.RecentList(), fields.server);
    // Outputs and options are set again before every StartRun, so nothing carries over from the
    // previous run.
    m_engine.SetStatusWindow(m_host.StatusLine());
    m_engine.SetOutputPane(m_host.Outputs(IFunctionHost::kTime).pane);
    m_engine.SetRunData(m_host.Outputs(IFunctionHost::kTime).data);
    m_engine.SetTimeServer(fields.server);  // as typed: no port suffix
    m_engine.SetTimeProtocol(fields.service);
    m_engine.SetSynchronize(fields.synchronize);
    m_engine.SetQuiet(false);
    m_engine.StartRun(m_host.FileSwitches(), "Time", "Time");
}
