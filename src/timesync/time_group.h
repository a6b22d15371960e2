// CTimeGroup: the Time function of the main window: its page, its engine (the completion
// CTarnwickDlg::CTimeSynchronizer on CTimeSync) and its launcher, which runs when Go is pressed
// on the Time tab.
#pragma once

#include "platform/clock.h"
#include "shell/tarnwick_dlg.h"
#include "timesync/time_page.h"
#include "timesync/time_sync.h"

class CTarnwickDlg::CTimeSynchronizer : public CTimeSync {
public:
    CTimeSynchronizer(CTarnwickDlg& dlg, platform::IClock& clock);
    void OnFinished() override;

private:
    CTarnwickDlg& m_dlg;
};

class CTimeGroup : public CFunctionGroup {
public:
    explicit CTimeGroup(CTarnwickDlg& dlg, platform::IClock& clock = platform::SystemClock());

    CTimePage& Page() { return m_page; }

    // The launcher.
    void Time();

private:
    CTarnwickDlg& m_dlg;
    CTimePage m_page;
    CTarnwickDlg::CTimeSynchronizer m_engine;
};
