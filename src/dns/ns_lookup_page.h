// CNSLookUpPage: the model of the NSLookUp page. It holds the page's fields, what its controls
// show (text, shown, enabled), the two recent lists, and the rules between them: the store, show
// and after-run requests, the enable operation with its two views (main and options), the
// protocol forced by the type of search, and the smart splitting of typed addresses. It reads
// the section "Name Server LookUp" when it is made and writes it back when it goes.
#pragma once

#include <string>
#include <string_view>

#include "bookmarks/parameter_string.h"
#include "foundation/host_input.h"
#include "foundation/recent_list.h"
#include "foundation/settings.h"
#include "shell/page_model.h"

struct CNSLookUpFields {
    std::string nameServer;
    std::string query;
    std::string typeOfSearch;  // a text of the search-type table; "" none selected
    int protocol = 0;          // 0 UDP, 1 TCP
    bool optionsView = false;
    bool clearOutput = true;
    bool verbose = true;
    bool recursionDesired = true;
    bool operator==(const CNSLookUpFields&) const = default;
};

// Which controls are shown and enabled: the main view's and the options view's.
struct CNSLookUpControlStates {
    using CControl = CFunctionPage::CControlState;
    CControl optionsToggle, labels, nameServer, query, typeList, protocol;
    CControl clearOutput, verbose, recursionDesired;
    bool operator==(const CNSLookUpControlStates&) const = default;
};

class CNSLookUpPage : public CPageModel<CNSLookUpFields, CNSLookUpControlStates> {
public:
    static constexpr char kSection[] = "Name Server LookUp";
    using CFields = CNSLookUpFields;

    CNSLookUpPage(CSettings& settings, const CHostInputOptions& hostInput);
    ~CNSLookUpPage() override;
    CNSLookUpPage(const CNSLookUpPage&) = delete;
    CNSLookUpPage& operator=(const CNSLookUpPage&) = delete;

    void OnStore() override;
    void OnShow() override;
    void OnAfterRun() override;
    void Enable(bool enabled) override;
    void ReadCommandLine(const std::string& parameters) override;
    std::string GetParameterString() override;
    // The query is emptied after a store request, so the name server keeps what was typed.
    void ClearHostFields() override {
        OnStore();
        m_fields.query.clear();
    }
    void ClearRecentLists() override {
        m_queryRecent.Clear();
        m_nameServerRecent.Clear();
    }

    // The user's actions on the controls.
    void OnTypeSelected(std::string_view text);
    void OnOptionsToggled();
    void OnQueryEdited(std::string_view text);
    void OnNameServerEdited(std::string_view text);
    void UseIn(std::string text) override {
        CChangeScope scope(*this);
        OnNameServerEdited(text);
    }
    void UseAsQueryIn(std::string text) override {
        CChangeScope scope(*this);
        OnQueryEdited(text);
    }

    CRecentList& QueryRecent() { return m_queryRecent; }
    CRecentList& NameServerRecent() { return m_nameServerRecent; }
    // The index of a type text in the search-type table; 0 for a text outside it.
    static int TypeIndex(std::string_view text);

private:
    void ShowFields();
    void SplitAddress(std::string& field);
    CNSLookUpParameters Parameters() const;

    CRecentList m_queryRecent;
    CRecentList m_nameServerRecent;
};
