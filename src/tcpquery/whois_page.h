// CWhoIsPage: the model of the WhoIs page: a host combo and a query combo, each with its own
// recent list, and "Clear Output". With smart address splitting on, a "query@host" typed into
// either combo is taken apart into query and host. Reads section "WhoIs" when it is made and
// writes it when it goes. A selection from a combo's list counts as an edit of its text.
#pragma once

#include <string>

#include "foundation/recent_list.h"
#include "shell/page_model.h"

struct CWhoIsValues {
    std::string host;
    std::string query;
    bool clearOutput = true;
    bool operator==(const CWhoIsValues&) const = default;
};

class CWhoIsPage : public CPageModel<CWhoIsValues> {
public:
    using CValues = CWhoIsValues;

    CWhoIsPage(CSettings& settings, const CTarnwickDlg& dlg);
    ~CWhoIsPage() override;

    CRecentList& RecentHosts() { return m_recentHosts; }
    CRecentList& RecentQueries() { return m_recentQueries; }

    void OnStore() override;
    void OnShow() override;
    void OnAfterRun() override;
    void ReadCommandLine(const std::string& parameters) override;

    void OnHostEdited(std::string text);
    void OnQueryEdited(std::string text);
    void OnClearOutputClicked(bool checked) { m_controls.clearOutput = checked; }

private:
    bool ApplySplitting(std::string_view text);

    CRecentList m_recentHosts;
    CRecentList m_recentQueries;
};
