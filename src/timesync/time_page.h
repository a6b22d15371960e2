// CTimePage: the model of the Time page: the time server combo with its recent list, the
// service (Time, Daytime, SNTP), "Synchronize local clock" and the clock text that the main
// window keeps current while the tab is shown (ClockChanged tells a view of each new text).
// Daytime answers are text and never set the clock: choosing it disables the check box, and the
// next enable operation clears it. Reads section "Time" when it is made and writes it when it
// goes.
#pragma once

#include <string>
#include <string_view>

#include "bookmarks/parameter_string.h"
#include "foundation/recent_list.h"
#include "shell/page_model.h"

struct CTimeValues {
    std::string server;
    int service = 0;  // 0 Time, 1 Daytime, 2 SNTP
    bool synchronize = false;
    bool operator==(const CTimeValues&) const = default;
};

struct CTimeControlStates {
    bool synchronizeEnabled = true;  // the check box "Synchronize local clock"
    bool operator==(const CTimeControlStates&) const = default;
};

class CTimePage : public CPageModel<CTimeValues, CTimeControlStates> {
public:
    using CValues = CTimeValues;
    enum EService { kTime = 0, kDaytime = 1, kSntp = 2 };

    CTimePage(CSettings& settings, const CHostInputOptions& hostInput);
    ~CTimePage() override;

    CRecentList& RecentList() { return m_recent; }
    bool SynchronizeEnabled() const { return m_states.synchronizeEnabled; }
    const std::string& ClockText() const { return m_clock; }
    // Emitted when the clock text has changed.
    CChangeSignal& ClockChanged() { return m_clockChanged; }

    void OnStore() override;
    void OnShow() override;
    void OnAfterRun() override;
    void Enable(bool enabled) override;
    void ReadCommandLine(const std::string& parameters) override;
    std::string GetParameterString() override;
    void SetClockText(std::string_view text) override;
    void ClearHostFields() override { m_fields.server.clear(); }
    void ClearRecentLists() override { m_recent.Clear(); }

    void OnServerEdited(std::string text);
    void UseIn(std::string text) override {
        CChangeScope scope(*this);
        OnServerEdited(std::move(text));
    }
    void OnServiceClicked(int service);
    void OnSynchronizeClicked(bool checked) { m_controls.synchronize = checked; }

private:
    // The fields into the controls, a service out of range taken as Time.
    void ShowFields();
    CTimeParameters Parameters() const;

    CRecentList m_recent;
    std::string m_clock = "23:59:59";
    CChangeSignal m_clockChanged;
};
