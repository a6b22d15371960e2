// CIcmpPage: the model that the Ping and TraceRoute pages share: a host combo
// with its recent list, numeric edit fields with their ranges, and the check
// boxes "Resolve IP Addresses" and "Don't Fragment", and the page's check box of a kept run
// ("Keep Pinging", "Keep Tracing"), stored under its own name, and "Show Chart", the toggle
// of the chart beside the list. The page reads its settings
// section when it is made and writes it back when it goes.
//
// The controls are what the page's widgets hold (the view binds to them); the
// fields are the values a run uses. The store request copies the controls into
// the fields and clamps them, the show request clamps the fields and copies them
// into the controls.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "foundation/host_input.h"
#include "foundation/recent_list.h"
#include "foundation/settings.h"
#include "shell/page_model.h"

struct CIcmpValues {
    std::string host;
    std::vector<std::int32_t> numbers;  // in the order of the page's field table
    bool resolveAddresses = true;
    bool dontFragment = false;
    bool keep = false;  // "Keep Pinging", "Keep Tracing": a kept run (path_monitor.h)
    bool chart = false;  // "Show Chart": the chart beside the list
    bool operator==(const CIcmpValues&) const = default;
};

class CIcmpPage : public CPageModel<CIcmpValues> {
public:
    using CValues = CIcmpValues;
    // One numeric edit field with its spin range.
    struct CNumberField {
        const char* registryName;
        std::int32_t low;
        std::int32_t high;
        std::int32_t defaultValue;
        bool clampedAtStart;   // the first hop is taken as stored
        bool unsignedCompare;  // the packet size: a negative value counts as above the range
    };

    ~CIcmpPage() override;

    void OnStore() override;
    void OnShow() override;
    void OnAfterRun() override;
    void ClearHostFields() override { m_fields.host.clear(); }
    void ClearRecentLists() override { m_recent.Clear(); }

    // Leaving a numeric edit field: that field is clamped (as a signed number).
    void OnKillFocusNumber(int field);
    // Typing in the host combo: a web or mail address is cut down to its host
    // when "Smart Address Splitting" is on.
    void OnHostEditChange();
    void UseIn(std::string text) override;
    // The chart beside the page's list is shown or hidden; the page keeps the choice.
    void SetShowChart(bool on);
    bool ShowChart() const { return Controls().chart; }
    // The launcher puts the host, trimmed, at the top of the recent list.
    CRecentList& RecentList() { return m_recent; }
    const CRecentList& RecentList() const { return m_recent; }
    // Why Go is off on the page and what to do, shown in the page itself (empty: Go works).
    const std::string& NoIcmpHint() const { return m_noIcmpHint; }
    void SetNoIcmpHint(std::string hint) {
        m_noIcmpHint = std::move(hint);
        Changed().Emit();
    }
    // The numeric fields with their spin ranges, in the order of the field numbers.
    std::span<const CNumberField> NumberFields() const { return m_table; }

protected:
    CIcmpPage(CSettings& settings, const CHostInputOptions& hostInput, const char* section,
              std::span<const CNumberField> fields, const char* keepName);
    std::int32_t Number(int field) const { return m_fields.numbers.at(field); }

private:
    void ClampField(int field, bool asStored);
    void ClampAll();

    // Not owned: the section and key names are string literals, the table a static one.
    const char* m_section;
    const char* m_keepName;
    std::span<const CNumberField> m_table;
    CRecentList m_recent;
    std::string m_noIcmpHint;
};
