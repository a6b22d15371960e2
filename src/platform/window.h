// CWindow: a hidden window of the event loop, the target of posted and sent
// messages, timer ticks, socket notifications and look-up completions.
// Destroying the window drops everything still addressed to it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/messages.h"

namespace platform {

class CEventLoop;

class CWindow {
public:
    CWindow(CEventLoop& loop, std::string name);
    virtual ~CWindow();
    CWindow(const CWindow&) = delete;
    CWindow& operator=(const CWindow&) = delete;

    HWND Handle() const { return m_handle; }
    const std::string& Name() const { return m_name; }
    CEventLoop& Loop() const { return m_loop; }

    // Handles one message; the loop calls it for everything addressed to Handle().
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) = 0;

private:
    // Not owned: the application object's (or a test's) loop, which outlives every window.
    CEventLoop& m_loop;
    std::string m_name;
    HWND m_handle;
};

}  // namespace platform
