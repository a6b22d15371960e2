// CProbeWindow: the hidden window of an engine's many probes at once. It takes the socket
// notifications of every probe socket, the completions of its look-ups and the ticks of the
// probes' timers and hands them to the handler as they come; the handler tells by the socket
// or the request which probe a message is for and drops what no longer belongs to one. The
// engine owns the window; closing a socket, cancelling a request or killing a timer is
// enough to hear nothing more of it.
#pragma once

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

class CProbeWindow : public platform::CWindow {
public:
    CProbeWindow(platform::CEventLoop& loop, std::string name, IProbeHandler& handler)
        : CWindow(loop, std::move(name)), m_handler(handler) {}

    // One-shot timers of the window: a tick kills its timer before the handler sees it.
    bool StartTimer(platform::UINT id, platform::UINT milliseconds);
    void StopTimer(platform::UINT id);

private:
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam,
                                 platform::LPARAM lParam) override;

    // Not owned: the probe schedule that owns this window and so outlives it.
    IProbeHandler& m_handler;
};
