// CProbeWindow: the hidden window of an engine's many probes at once. It takes the socket
// notifications of every probe socket, the completions of its look-ups and the ticks of the
// probes' timers and hands them to the handler as they come; the handler tells by the socket
// or the request which probe a message is for and drops what no longer belongs to one. The
// engine owns the window; closing a socket, cancelling a request or killing a timer is
// enough to hear nothing more of it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/socket_layer.h"
#include "platform/window.h"

class IProbeHandler {
public:
    virtual void OnProbeSelect(platform::SOCKET socket, long event, int error) = 0;
    virtual void OnProbeTimer(platform::UINT id) = 0;
    // A host look-up of the resolver, asked with the message WM_ENGINE_HOSTBYADDR.
    virtual void OnProbeLookUp(platform::HANDLE request, int error) { (void)request, (void)error; }

protected:
    ~IProbeHandler() = default;
};

// The clock and the one-shot timers a probe schedule runs by: the probe window's, or in the
// schedule's unit test a clock of the test's own. A tick reaches the handler's OnProbeTimer.
class IProbeTimers {
public:
    // The monotonic clock in microseconds (ProbeClockUs).
    virtual std::uint64_t NowUs() const = 0;
    virtual bool StartTimer(platform::UINT id, platform::UINT milliseconds) = 0;
    virtual void StopTimer(platform::UINT id) = 0;

protected:
    ~IProbeTimers() = default;
};

class CProbeWindow : public platform::CWindow, public IProbeTimers {
public:
    CProbeWindow(platform::CEventLoop& loop, std::string name, IProbeHandler& handler)
        : CWindow(loop, std::move(name)), m_handler(handler) {}

    std::uint64_t NowUs() const override;
    // One-shot timers of the window: a tick kills its timer before the handler sees it.
    bool StartTimer(platform::UINT id, platform::UINT milliseconds) override;
    void StopTimer(platform::UINT id) override;

private:
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam,
                                 platform::LPARAM lParam) override;

    // Not owned: the probe schedule that owns this window and so outlives it.
    IProbeHandler& m_handler;
};
