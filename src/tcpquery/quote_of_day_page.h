// CQuoteOfDayPage: the model of the Quote Of The Day page: a host combo with its recent list and
// "Clear Output". With smart address splitting on, a text with "@" in the host combo is replaced
// by its host part. Reads section "Quote Of The Day" when it is made and writes it when it goes.
#pragma once

#include <string>

#include "foundation/recent_list.h"
#include "shell/page_model.h"

struct CQuoteOfDayValues {
    std::string host;
    bool clearOutput = true;
    bool operator==(const CQuoteOfDayValues&) const = default;
};

class CQuoteOfDayPage : public CPageModel<CQuoteOfDayValues> {
public:
    using CValues = CQuoteOfDayValues;

    CQuoteOfDayPage(CSettings& settings, const CHostInputOptions& hostInput);
    ~CQuoteOfDayPage() override;

    CRecentList& RecentList() { return m_recent; }

    void OnStore() override;
    void OnShow() override {
        CChangeScope scope(*this);
        m_controls = m_fields;
    }
    void ClearHostFields() override { m_fields.host.clear(); }
    void ClearRecentLists() override { m_recent.Clear(); }
    void OnAfterRun() override;
    void ReadCommandLine(const std::string& parameters) override;
    std::string GetParameterString() override;

    void OnHostEdited(std::string text);
    void UseIn(std::string text) override {
        CChangeScope scope(*this);
        OnHostEdited(std::move(text));
    }
    void OnClearOutputClicked(bool checked) { m_controls.clearOutput = checked; }

private:
    CRecentList m_recent;
};
