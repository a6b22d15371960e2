// CKeepAliveOptionsPage: the KeepAlive page of the Settings sheet without its widgets: the six
// values of section "Keep Alive", the time hosts offered from the Time function's recent list,
// and which controls are enabled. It reads the values when it is made and, however the sheet is
// closed, writes them to the settings and into the running duty when it goes.
#pragma once

#include <string>
#include <vector>

#include "foundation/change_signal.h"
#include "keepalive/keep_alive_options.h"

class CSettings;

class CKeepAliveOptionsPage {
public:
    // The controls whose enabling the page decides.
    struct CEnabling {
        bool timeout = false;
        bool onlyWhenRasActive = false;
        bool protocol = false;
        bool pingHost = false;
        bool timeHost = false;
        bool operator==(const CEnabling&) const = default;
    };

    CKeepAliveOptionsPage(CSettings& settings, CKeepAliveOptions& running);
    ~CKeepAliveOptionsPage();
    CKeepAliveOptionsPage(const CKeepAliveOptionsPage&) = delete;
    CKeepAliveOptionsPage& operator=(const CKeepAliveOptionsPage&) = delete;

    static constexpr int kMinTimeout = 1;
    static constexpr int kMaxTimeout = 60;

    CKeepAliveOptions& Values() { return m_values; }
    // The minutes between two attempts, kept within 1 to 60 (a stored value outside too).
    void SetTimeout(int minutes);
    const std::vector<std::string>& TimeHosts() const { return m_timeHosts; }
    // Recomputed from the values, as after a click on the check box or a radio button.
    CEnabling Enabling() const;
    // The check box and the radio buttons as the user set them; Changed() when the enabling
    // changed with them.
    void SetKeepAlive(bool on);
    void SetProtocol(CKeepAliveOptions::EProtocol protocol);
    CChangeSignal& Changed() { return m_changed; }

private:
    void FillTimeHosts();

    // Not owned: the application object's settings and the keep-alive group's running options,
    // which outlive the options sheet that holds this page.
    CSettings& m_settings;
    CKeepAliveOptions& m_running;
    CKeepAliveOptions m_values;
    std::vector<std::string> m_timeHosts;
    CChangeSignal m_changed;
};
