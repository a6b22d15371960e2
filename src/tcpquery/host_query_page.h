// CHostQueryPage: what the Finger and WhoIs pages share: a host and a query, both trimmed when
// the controls are stored, their command-line keys "Address" and "Query", and the host
// splitting: with the main window's smart address splitting on, "user@host" typed into either
// box (or shown by the show request) is taken apart into query and host, and after an edit of
// the query the focus moves to the host.
#pragma once

#include <string>
#include <string_view>

#include "bookmarks/parameter_string.h"
#include "foundation/text_trim.h"
#include "shell/page_model.h"
#include "shell/tarnwick_dlg.h"
#include "tcpquery/user_host_split.h"

template <typename TValues>
class CHostQueryPage : public CPageModel<TValues> {
public:
    void OnStore() override {
        m_fields = m_controls;
        m_fields.host = TrimmedText(m_fields.host);
        m_fields.query = TrimmedText(m_fields.query);
    }
    void OnShow() override {
        m_controls = m_fields;
        ApplySplitting(m_fields.host);
    }
    void ReadCommandLine(const std::string& parameters) override {
        CQueryParameters values{m_fields.host, m_fields.query};
        ReadQueryKeys(parameters, values);
        m_fields.host = std::move(values.host);
        m_fields.query = std::move(values.query);
    }
    void ClearHostFields() override {
        m_fields.host.clear();
        m_fields.query.clear();
    }
    std::string GetParameterString() override {
        OnStore();
        return BuildQueryString(m_function, {m_fields.host, m_fields.query});
    }

    void OnHostEdited(std::string text) {
        m_controls.host = std::move(text);
        OnStore();
        ApplySplitting(m_controls.host);
    }
    void OnQueryEdited(std::string text) {
        m_controls.query = std::move(text);
        OnStore();
        if (ApplySplitting(m_controls.query)) this->m_focus = CPageModel<TValues>::EFocus::kHost;
    }

protected:
    // function: "Finger" or "WhoIs", the head of the parameter string.
    CHostQueryPage(std::string_view function, CSettings& settings, const CTarnwickDlg& dlg)
        : CPageModel<TValues>(settings, dlg), m_function(function) {}
    using CPageModel<TValues>::m_fields;
    using CPageModel<TValues>::m_controls;

    // With smart splitting on and "@" in the text: host and query fields from it, shown again.
    bool ApplySplitting(std::string_view text) {
        std::string user, host;
        if (!SplitUserHost(this->m_dlg, text, user, host)) return false;
        m_fields.host = std::move(host);
        m_fields.query = std::move(user);
        m_controls = m_fields;
        return true;
    }

private:
    std::string_view m_function;
};
