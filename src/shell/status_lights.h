// CStatusLights: the state of the main window's status lights (keep-alive 2,
// mail 4, dialling 8) as the window shows them: each light dark, active, or in
// its error colour. The front end draws them from this state.
#pragma once

#include <string>

#include "foundation/change_signal.h"

class CStatusLights {
public:
    enum ELight { kKeepAlive = 2, kMail = 4, kDialling = 8 };
    enum EState { kDark, kActive, kError };

    // active: the lights start showing activity; otherwise each goes dark, or
    // shows its error colour when failed is set.
    void UpdateStatusLights(bool active, int lights, bool failed = false);
    // The error colours of the lights go (the Settings sheet opens); active lights stay.
    void ClearErrors(int lights);
    EState State(ELight light) const;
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
