// CFingerPage: the model of the Finger page. Fields and what the controls show are kept apart
// as on the page: the store request copies the controls into the fields (host and query
// trimmed), the show request the fields into the controls. With smart address splitting on, a
// "user@host" typed into either box is taken apart into query and host. Reads section "Finger"
// when it is made and writes it when it goes.
#pragma once

#include <string>

#include "foundation/recent_list.h"
#include "shell/page_model.h"

struct CFingerValues {
    std::string host;
    std::string query;
    bool clearOutput = true;
    bool verbose = false;
    bool operator==(const CFingerValues&) const = default;
};

class CFingerPage : public CPageModel<CFingerValues> {
public:
    using CValues = CFingerValues;

    CFingerPage(CSettings& settings, const CTarnwickDlg& dlg);
    ~CFingerPage() override;

    // The items of the host combo box.
    CRecentList& RecentList() { return m_recent; }

    void OnStore() override;
    void OnShow() override;
    void OnAfterRun() override;
    void ReadCommandLine(const std::string& parameters) override;

    // What the user does on the page.
    void OnHostEdited(std::string text);
    void OnHostSelected(std::size_t item);
    void OnQueryEdited(std::string text);
    void OnClearOutputClicked(bool checked) { m_controls.clearOutput = checked; }
    void OnVerboseClicked(bool checked) { m_controls.verbose = checked; }

private:
    // With smart splitting on and "@" in the text: host and query fields from it, shown again.
    bool ApplySplitting(std::string_view text);

    CRecentList m_recent;
};
