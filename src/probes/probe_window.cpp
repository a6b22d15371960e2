#include "probes/probe_window.h"

#include "foundation/engine_frame.h"
#include "platform/event_loop.h"
#include "probes/probe_timing.h"

using namespace platform;

std::uint64_t CProbeWindow::NowUs() const {
    return ProbeClockUs();
}

bool CProbeWindow::StartTimer(UINT id, UINT milliseconds) {
    return Loop().SetTimer(Handle(), id, milliseconds) != 0;
}

void CProbeWindow::StopTimer(UINT id) {
    Loop().KillTimer(Handle(), id);
}

LRESULT CProbeWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ENGINE_SELECT) {
        m_handler.OnProbeSelect(static_cast<SOCKET>(wParam), SelectEvent(lParam),
                                SelectError(lParam));
    } else if (message == WM_ENGINE_HOSTBYADDR) {
        m_handler.OnProbeLookUp(static_cast<HANDLE>(wParam), SelectError(lParam));
    } else if (message == WM_TIMER) {
        Loop().KillTimer(Handle(), static_cast<UINT>(wParam));
        m_handler.OnProbeTimer(static_cast<UINT>(wParam));
    }
    return 0;
}
