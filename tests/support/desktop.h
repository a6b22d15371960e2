// A desktop for the real window inside a namespace: an X server (Xvfb) and a window manager
// (openbox), so that focus, activation and key presses work as on a person's desktop. Every X
// client runs inside the same namespace: the X server's abstract socket belongs to it, so a
// client outside would reach another X server of the same number. Both are ended by their id
// when the desktop goes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "support/netns.h"
#include "support/process.h"

namespace testsupport {

class CDesktop {
public:
    // folder: where the servers' output goes.
    CDesktop(const CNetns& netns, const std::string& folder);
    CDesktop(const CDesktop&) = delete;
    CDesktop& operator=(const CDesktop&) = delete;

    bool Ok() const { return !m_display.empty(); }
    // Options that run a program inside the namespace on this display, with more NAME=VALUE
    // settings of the environment.
    CRunOptions Options(const std::vector<std::string>& env = {}) const;
    // xdotool with the arguments given; its output ("" when it fails).
    std::string Xdotool(const std::vector<std::string>& arguments) const;
    // A PNG picture of the whole screen.
    bool Screenshot(const std::string& path) const;

private:
    const CNetns& m_netns;
    std::string m_display;
    std::unique_ptr<CBackground> m_server;
    std::unique_ptr<CBackground> m_windowManager;
};

}  // namespace testsupport
