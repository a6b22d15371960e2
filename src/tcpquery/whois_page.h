// CWhoIsPage: the model of the WhoIs page: a host combo and a query combo, each with its own
// recent list, and "Clear Output". With smart address splitting on, a "query@host" typed into
// either combo is taken apart into query and host. Reads section "WhoIs" when it is made and
// writes it when it goes. A selection from a combo's list counts as an edit of its text.
#pragma once

#include <string>

#include "foundation/recent_list.h"
#include "shell/function_page.h"
#include "shell/settings.h"

class CTarnwickDlg;

class CWhoIsPage : public CFunctionPage {
public:
    struct CValues {
        std::string host;
        std::string query;
        bool clearOutput = true;
        bool operator==(const CValues&) const = default;
    };
    enum class EFocus { kNone, kHost, kQuery };

    CWhoIsPage(CSettings& settings, const CTarnwickDlg& dlg);
    ~CWhoIsPage() override;

    CValues& Fields() { return m_fields; }
    const CValues& Controls() const { return m_controls; }
    CRecentList& RecentHosts() { return m_recentHosts; }
    CRecentList& RecentQueries() { return m_recentQueries; }
    bool IsEnabled() const { return m_enabled; }
    EFocus Focus() const { return m_focus; }

    void OnStore() override;
    void OnShow() override;
    void OnAfterRun() override;
    void Enable(bool enabled) override { m_enabled = enabled; }
    void ReadCommandLine(const std::string& parameters) override;

    void OnHostEdited(std::string text);
    void OnQueryEdited(std::string text);
    void OnClearOutputClicked(bool checked) { m_controls.clearOutput = checked; }

private:
    bool ApplySplitting(std::string_view text);

    CSettings& m_settings;
    const CTarnwickDlg& m_dlg;
    CValues m_fields;
    CValues m_controls;
    CRecentList m_recentHosts;
    CRecentList m_recentQueries;
    bool m_enabled = true;
    EFocus m_focus = EFocus::kNone;
};
