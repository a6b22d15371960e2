// CFingerPage: the model of the Finger page: host combo with its recent list, query, "Clear
// Output" and "Verbose Format". Selecting a recent item puts it into the host box, empties the
// query and splits it. Reads section "Finger" when it is made and writes it when it goes.
#pragma once

#include <string>

#include "foundation/recent_list.h"
#include "tcpquery/host_query_page.h"

struct CFingerValues {
    std::string host;
    std::string query;
    bool clearOutput = true;
    bool verbose = false;
    bool operator==(const CFingerValues&) const = default;
};

class CFingerPage : public CHostQueryPage<CFingerValues> {
public:
    using CValues = CFingerValues;

    CFingerPage(CSettings& settings, const CHostInputOptions& hostInput);
    ~CFingerPage() override;

    // The items of the host combo box.
    CRecentList& RecentList() { return m_recent; }

    void OnAfterRun() override;
    void ClearRecentLists() override { m_recent.Clear(); }

    // What the user does on the page (and the edits of CHostQueryPage).
    void OnHostSelected(std::size_t item);
    void OnClearOutputClicked(bool checked) { m_controls.clearOutput = checked; }
    void OnVerboseClicked(bool checked) { m_controls.verbose = checked; }

private:
    CRecentList m_recent;
};
