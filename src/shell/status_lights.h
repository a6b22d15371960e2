// CStatusLights: the state of the main window's status lights as the window shows them: light 1
// the client function (busy), light 2 the keep-alive, light 3 the mail check, each dark, active,
// or in its error colour. Dialling (8) shows in the tray only and has no light. The front end
// draws the lights in the order of Lights(), each with its tip.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "foundation/change_signal.h"

class CStatusLights {
public:
    enum ELight { kFunction = 1, kKeepAlive = 2, kMail = 4, kDialling = 8 };
    enum EState { kDark, kActive, kError };

    // The lights drawn, left to right.
    static constexpr std::array<ELight, 3> Lights() { return {kFunction, kKeepAlive, kMail}; }

    // active: the lights start showing activity; otherwise each goes dark, or
    // shows its error colour when failed is set.
    void UpdateStatusLights(bool active, int lights, bool failed = false);
    // The error colours of the lights go (the Settings sheet opens); active lights stay.
    void ClearErrors(int lights);
    EState State(ELight light) const;
    // The light's name ("Client function", "Keep-alive", "Mail check") and its tip, which
    // says its state ("Keep-alive: failed").
    static std::string_view Name(ELight light);
    std::string Tip(ELight light) const;
    // What the tray icon shows, the first that holds: dialling, checking mail, keeping alive, a
    // client function (busy), idle; its picture and its tip.
    enum ETrayActivity { kTrayDialling, kTrayMail, kTrayKeepAlive, kTrayFunction, kTrayIdle };
    ETrayActivity TrayActivity(bool busy) const;
    std::string TrayTip(bool busy) const;
    // Emitted after every update (the front end redraws).
    CChangeSignal& Changed() { return m_changed; }

private:
    int m_active = 0;
    int m_error = 0;
    CChangeSignal m_changed;
};
