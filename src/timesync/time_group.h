// CTimeGroup: the Time function of the main window: its page, its engine (the completion
// CTimeSynchronizer on CTimeSync) and its launcher, which runs when Go is pressed
// on the Time tab.
// Every class here keeps the main window (IFunctionHost) it serves: the window owns the group and
// outlives it and its engine; the clock is the process's system clock or a test's, which outlives
// both.
#pragma once

#include "platform/clock.h"
#include "shell/function_host.h"
#include "timesync/time_page.h"
#include "timesync/time_sync.h"

class CTimeSynchronizer : public CTimeSync {
public:
    CTimeSynchronizer(IFunctionHost& host, platform::IClock& clock);
    void OnFinished() override;

private:
    IFunctionHost& m_host;
};

class CTimeGroup : public CFunctionGroup {
public:
    explicit CTimeGroup(IFunctionHost& host, platform::IClock& clock = platform::SystemClock());

    CTimePage& Page() { return m_page; }

    // The launcher.
    void Time();

private:
    IFunctionHost& m_host;
    CTimePage m_page;
    CTimeSynchronizer m_engine;
};
