// CWhoIsPage: the model of the WhoIs page: a host combo and a query combo, each with its own
// recent list, and "Clear Output". Reads section "WhoIs" when it is made and writes it when it
// goes. A selection from a combo's list counts as an edit of its text.
#pragma once

#include <string>

#include "foundation/recent_list.h"
#include "tcpquery/host_query_page.h"

struct CWhoIsValues {
    std::string host;
    std::string query;
    bool clearOutput = true;
    bool operator==(const CWhoIsValues&) const = default;
};

class CWhoIsPage : public CHostQueryPage<CWhoIsValues> {
public:
    using CValues = CWhoIsValues;

    CWhoIsPage(CSettings& settings, const CHostInputOptions& hostInput);
    ~CWhoIsPage() override;

    CRecentList& RecentHosts() { return m_recentHosts; }
    CRecentList& RecentQueries() { return m_recentQueries; }

    void OnAfterRun() override;
    void ClearRecentLists() override {
        m_recentHosts.Clear();
        m_recentQueries.Clear();
    }

    void OnClearOutputClicked(bool checked) { m_controls.clearOutput = checked; }

private:
    CRecentList m_recentHosts;
    CRecentList m_recentQueries;
};
