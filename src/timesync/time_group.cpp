#include "timesync/time_group.h"

#include "foundation/host_input.h"
#include "foundation/message_box.h"
#include "foundation/program_trace.h"

CTarnwickDlg::CTimeSynchronizer::CTimeSynchronizer(CTarnwickDlg& dlg, platform::IClock& clock)
    : CTimeSync(dlg.Loop(), clock), m_dlg(dlg) {}

void CTarnwickDlg::CTimeSynchronizer::OnFinished() {
    WriteTrace("CTarnwickDlg::CTimeSynchronizer::OnFinished()");
    m_dlg.FinishFunction(kTime);
}

CTimeGroup::CTimeGroup(CTarnwickDlg& dlg, platform::IClock& clock)
    : m_dlg(dlg), m_page(dlg.Settings(), dlg), m_engine(dlg, clock) {
    dlg.SetFunction(CTarnwickDlg::kTime,
                    {&m_page, [this] { Time(); }, [this] { m_engine.Cancel(); },
                     [this] { return m_engine.GetReportText(); },
                     [this] { return m_engine.GetLastErrorCode(); }});
}

void CTimeGroup::Time() {
    WriteTrace("CTarnwickDlg::Time()");
    m_dlg.SetCurrentFunction(CTarnwickDlg::kTime);
    m_page.OnStore();
    CTimePage::CValues& fields = m_page.Fields();
    if (RefuseHost(fields.server)) {
        m_dlg.Stop();
        return;
    }
    m_page.RecentList().Add(fields.server);
    m_page.OnShow();
    m_dlg.BeginFunction();
    m_engine.SetStatusWindow(m_dlg.StatusLine());
    m_engine.SetOutputPane(m_dlg.Outputs(CTarnwickDlg::kTime).pane);
    m_engine.SetTimeServer(fields.server);  // as typed: no port suffix
    m_engine.SetTimeProtocol(fields.service);
    m_engine.SetSynchronize(fields.synchronize);
    m_engine.SetQuiet(false);
    m_engine.OpenTraceFile(m_dlg.TraceFiles(), "Time", "Time.trace");
    m_engine.OpenLogFile(m_dlg.LogFiles(), "Time", "Time.log");
    m_engine.Reset();
    m_engine.Go();
}
