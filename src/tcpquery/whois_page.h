// CWhoIsPage: the model of the WhoIs page: a host combo and a query combo, each with its own
// recent list, "Clear Output", "Follow Referrals" and "Protocol" (WhoIs, RDAP or Both). Reads
// section "WhoIs" when it is made and writes it when it goes. A selection from a combo's list
// counts as an edit of its text. With "Follow Referrals" on, or a protocol that starts with RDAP,
// an empty host is no error: a whois chain starts at the root registry's server (RootServer()),
// RDAP asks the service its bootstrap files name. Each server asked has "Timeout" seconds (key
// of the same name and command-line key, 15 by default) to answer.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/recent_list.h"
#include "tcpquery/host_query_page.h"

struct CWhoIsValues {
    std::string host;
    std::string query;
    bool clearOutput = true;
    bool followReferrals = false;
    int protocol = 0;           // an index of kWhoIsProtocols
    std::int32_t timeout = 15;  // seconds a server of a followed chain has for its answer
    bool operator==(const CWhoIsValues&) const = default;
};

class CWhoIsPage : public CHostQueryPage<CWhoIsValues> {
public:
    using CValues = CWhoIsValues;

    CWhoIsPage(CSettings& settings, const CHostInputOptions& hostInput);
    ~CWhoIsPage() override;

    CRecentList& RecentHosts() { return m_recentHosts; }
    CRecentList& RecentQueries() { return m_recentQueries; }

    static constexpr const char* RootServer() { return "whois.iana.org"; }

    void OnAfterRun() override;
    void ReadCommandLine(const std::string& parameters) override;
    std::string GetParameterString() override;
    void ClearRecentLists() override {
        m_recentHosts.Clear();
        m_recentQueries.Clear();
    }

    void OnClearOutputClicked(bool checked) { m_controls.clearOutput = checked; }
    void OnFollowReferralsClicked(bool checked) { m_controls.followReferrals = checked; }
    void OnProtocolSelected(int index) { m_controls.protocol = index; }

private:
    CRecentList m_recentHosts;
    CRecentList m_recentQueries;
};
