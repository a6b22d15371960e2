// CHostQueryPage: what the Finger and WhoIs pages share: a host and a query, both trimmed when
// the controls are stored, their command-line keys "Address" and "Query", and the host
// splitting: with smart address splitting on, "user@host" typed into either
// box (or shown by the show request) is taken apart into query and host, and after an edit of
// the query the focus moves to the host.
#pragma once

#include <string>
#include <string_view>

#include "bookmarks/parameter_string.h"
#include "foundation/text_trim.h"
#include "shell/page_model.h"
#include "tcpquery/user_host_split.h"

template <typename TValues>
class CHostQueryPage : public CPageModel<TValues> {
public:
    void OnStore() override {
        CScope scope(*this);
        m_fields = m_controls;
        m_fields.host = TrimmedText(m_fields.host);
        m_fields.query = TrimmedText(m_fields.query);
    }
    void OnShow() override {
        CScope scope(*this);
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
        CScope scope(*this);
        OnStore();
        ApplySplitting(m_controls.host);
    }
    void OnQueryEdited(std::string text) {
        m_controls.query = std::move(text);
        CScope scope(*this);
        OnStore();
        if (ApplySplitting(m_controls.query)) this->SetFocus(CFunctionPage::EFocus::kHost, false);
    }
    void UseIn(std::string text) override {
        CScope scope(*this);
        OnHostEdited(std::move(text));
    }
    void UseAsQueryIn(std::string text) override {
        CScope scope(*this);
        OnQueryEdited(std::move(text));
    }

protected:
    // function: "Finger" or "WhoIs", the head of the parameter string.
    CHostQueryPage(std::string_view function, CSettings& settings,
                   const CHostInputOptions& hostInput)
        : CPageModel<TValues>(settings, hostInput), m_function(function) {}
    using CScope = typename CPageModel<TValues>::CChangeScope;
    using CPageModel<TValues>::m_fields;
    using CPageModel<TValues>::m_controls;

    // With smart splitting on and "@" in the text: host and query fields from it, shown again.
    bool ApplySplitting(std::string_view text) {
        std::string user, host;
        if (!SplitUserHost(this->m_hostInput, text, user, host)) return false;
        m_fields.host = std::move(host);
        m_fields.query = std::move(user);
        m_controls = m_fields;
        return true;
    }

private:
    // Not owned: the function's name, a string literal of the derived page.
    std::string_view m_function;
};
