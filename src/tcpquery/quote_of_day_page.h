// CQuoteOfDayPage: the model of the Quote Of The Day page: a host combo with its recent list and
// "Clear Output". With smart address splitting on, a text with "@" in the host combo is replaced
// by its host part. Reads section "Quote Of The Day" when it is made and writes it when it goes.
#pragma once

#include <string>

#include "foundation/recent_list.h"
#include "shell/function_page.h"
#include "shell/settings.h"

class CTarnwickDlg;

class CQuoteOfDayPage : public CFunctionPage {
public:
    struct CValues {
        std::string host;
        bool clearOutput = true;
        bool operator==(const CValues&) const = default;
    };

    CQuoteOfDayPage(CSettings& settings, const CTarnwickDlg& dlg);
    ~CQuoteOfDayPage() override;

    CValues& Fields() { return m_fields; }
    const CValues& Controls() const { return m_controls; }
    CRecentList& RecentList() { return m_recent; }
    bool IsEnabled() const { return m_enabled; }
    bool HostHasFocus() const { return m_hostFocus; }

    void OnStore() override;
    void OnShow() override { m_controls = m_fields; }
    void OnAfterRun() override;
    void Enable(bool enabled) override { m_enabled = enabled; }
    void ReadCommandLine(const std::string& parameters) override;

    void OnHostEdited(std::string text);
    void OnClearOutputClicked(bool checked) { m_controls.clearOutput = checked; }

private:
    CSettings& m_settings;
    const CTarnwickDlg& m_dlg;
    CValues m_fields;
    CValues m_controls;
    CRecentList m_recent;
    bool m_enabled = true;
    bool m_hostFocus = false;
};
